// The accessible tree kept from the device's model: a reader that follows only the signals
// the tree emits must hold what the tree holds, objects keep their identity while their
// node does, text changes are told as the part that changed, and extents are placed on
// the desktop.
#include "atk_tree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The device's input as the tree uses it, written down instead: taps of nodes and keys.
namespace {
// Every device call the tree makes lands here as one readable string, in call order, so a test can
// compare the whole sequence. The fixture does not empty the log between tests; a test that reads
// it clears it just before the action it checks, after the updates that set the scene.
std::vector<std::string> device_input;
} // namespace

namespace plat {
// Reports success for every id, so the log alone shows which node was tapped.
bool access_activate(uint32_t id) {
    device_input.push_back("tap " + std::to_string(id));
    return true;
}
// Named keys are logged without their character. Anything else goes down as "type " plus the
// character cut to one byte, which is enough for the digits, point and minus used here. An
// unexpected key therefore still leaves an entry and breaks the comparison.
void input_key(unsigned key, char16_t ch, bool, bool) {
    switch (key) {
    case vk::home:
        device_input.push_back("home");
        break;
    case vk::end:
        device_input.push_back("end");
        break;
    case vk::right:
        device_input.push_back("right");
        break;
    case vk::back:
        device_input.push_back("back");
        break;
    default:
        device_input.push_back(std::string("type ") + (char)ch);
    }
}
} // namespace plat

namespace {

using tavorin_sdl::atk_placement;
namespace atk_tree = tavorin_sdl::atk_tree;

// The id also sets the row: id 1 sits at y = 5 + 20 = 25, so nodes with different ids never share
// a rectangle. The extents test relies on these numbers.
plat::access_node node(uint32_t id, const std::string &name,
                       plat::access_role role = plat::access_role::text) {
    plat::access_node n;
    n.id = id;
    n.name = name;
    n.role = role;
    n.rect = {4, 5 + (int)id * 20, 60, 18};
    return n;
}

// What a reader holds: the children as it heard of them.
struct reader {
    // Plain pointers without a reference, good for comparing identity. They must not be followed
    // once the tree has dropped the node.
    std::vector<AtkObject *> children;
    std::vector<std::string> text_events; // "insert 2 5", "remove 0 1"
};

// The index is applied to the list as it stands when the signal arrives, so several changes in one
// update come out right only if each index takes account of the signals before it.
void on_children_changed(AtkObject *, guint index, gpointer child, gpointer data) {
    auto *r = static_cast<reader *>(data);
    r->children.insert(r->children.begin() + index, ATK_OBJECT(child));
}

// Erases by index alone and ignores the child passed along; a wrong index leaves the wrong objects
// behind and shows up when the lists are compared.
void on_child_removed(AtkObject *, guint index, gpointer, gpointer data) {
    auto *r = static_cast<reader *>(data);
    r->children.erase(r->children.begin() + index);
}

// Reads the children through the public ATK calls and checks on the way that each child reports
// the index it was fetched from.
std::vector<AtkObject *> held(AtkObject *root) {
    std::vector<AtkObject *> out;
    for (int i = 0; i < atk_object_get_n_accessible_children(root); ++i) {
        AtkObject *child = atk_object_ref_accessible_child(root, i);
        out.push_back(child);
        EXPECT_EQ(atk_object_get_index_in_parent(child), i);
        // The fetch handed over a reference of its own. It is given back at once, so the pointers
        // returned stay valid only while something else, normally the tree, keeps the objects
        // alive.
        g_object_unref(child);
    }
    return out;
}

std::vector<std::string> names(const std::vector<AtkObject *> &objects) {
    std::vector<std::string> out;
    for (AtkObject *o : objects)
        out.push_back(atk_object_get_name(o));
    return out;
}

// Connects a reader to the root for the length of one test. The placement is handed over as a
// callback that reads place_, so a test can move or rescale the window simply by assigning to it.
class AtkTree : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = atk_tree::root([this]() { return place_; });
        // Empties the tree before the handlers are connected: the reader starts with no children,
        // and a removal told to it now would have nothing to erase.
        atk_tree::clear();
        add_ = g_signal_connect(root_, "children-changed::add", G_CALLBACK(on_children_changed),
                                &reader_);
        remove_ = g_signal_connect(root_, "children-changed::remove", G_CALLBACK(on_child_removed),
                                   &reader_);
    }
    void TearDown() override {
        // The handlers hold a pointer to reader_, which dies with the fixture, so they must be off
        // before the tree is cleared and before the root is used by another test.
        g_signal_handler_disconnect(root_, add_);
        g_signal_handler_disconnect(root_, remove_);
        atk_tree::clear();
    }

    AtkObject *root_ = nullptr;
    // Window origin (100, 50) on the desktop at scale 2.
    atk_placement place_{100, 50, 2};
    reader reader_;
    gulong add_ = 0, remove_ = 0;
};

// The reader's list is carried over from screen to screen, so one missed or misplaced signal
// spoils the later comparisons too. For example, the second screen must be told as a removal at
// index 1, and the third as an insertion at index 1.
TEST_F(AtkTree, ReaderFollowingTheSignalsHoldsTheTree) {
    // Each screen after the one before: nodes come, go, change places and change kind.
    const std::vector<std::vector<plat::access_node>> screens = {
        {node(1, "Length"), node(2, "mm"), node(3, "cm")},
        {node(1, "Length"), node(3, "cm")},
        {node(1, "Length"), node(4, "m"), node(3, "cm")},
        {node(3, "cm"), node(1, "Length")},
        {node(3, "cm", plat::access_role::button), node(1, "Weight")},
        {},
        {node(5, "kg"), node(6, "g"), node(7, "mg")},
    };
    for (size_t s = 0; s < screens.size(); ++s) {
        atk_tree::update(screens[s]);
        std::vector<AtkObject *> now = held(root_);
        std::vector<std::string> want;
        for (const plat::access_node &n : screens[s])
            want.push_back(n.name);
        EXPECT_EQ(names(now), want) << "screen " << s;
        // Compares pointers, not names: an object replaced by another of the same name without a
        // signal would pass the check above and fail here.
        EXPECT_EQ(reader_.children, now) << "screen " << s;
    }
}

// A changed name or text keeps the object; a changed role does not, because the role decides which
// ATK interfaces the object offers, such as editable text for a text field only.
TEST_F(AtkTree, NodeKeepsItsObjectWhileItsIdAndKindStay) {
    atk_tree::update({node(1, "Length"), node(2, "12.5", plat::access_role::text_field)});
    std::vector<AtkObject *> before = held(root_);
    atk_tree::update({node(1, "Weight"), node(2, "12", plat::access_role::text_field)});
    std::vector<AtkObject *> after = held(root_);
    EXPECT_EQ(before, after);
    EXPECT_STREQ(atk_object_get_name(after[0]), "Weight");
    EXPECT_TRUE(ATK_IS_EDITABLE_TEXT(after[1]));
    EXPECT_FALSE(ATK_IS_EDITABLE_TEXT(after[0]));
    // Node 1 keeps its id and name but turns from text into a button, which calls for a new
    // object.
    atk_tree::update({node(1, "Weight", plat::access_role::button)});
    EXPECT_NE(held(root_)[0], after[0]);
    EXPECT_EQ(atk_object_get_role(held(root_)[0]), ATK_ROLE_PUSH_BUTTON);
}

// The entry reads position, length, then the piece itself: "insert 2 1 5" is one character, "5",
// put in at position 2.
void on_insert(AtkText *, gint at, gint length, gchar *text, gpointer data) {
    static_cast<reader *>(data)->text_events.push_back("insert " + std::to_string(at) + " " +
                                                       std::to_string(length) + " " + text);
}

void on_remove(AtkText *, gint at, gint length, gchar *text, gpointer data) {
    static_cast<reader *>(data)->text_events.push_back("remove " + std::to_string(at) + " " +
                                                       std::to_string(length) + " " + text);
}

// The expected part is what remains once the common start and end are set aside. "12" to "172"
// shares "1" and "2", leaving "7" inserted at 1; "18" to "15" shares only "1", so "8" is removed
// before "5" is inserted. Equal texts tell nothing.
TEST_F(AtkTree, TextChangeIsToldAsThePartThatChanged) {
    struct change {
        std::string before, after;
        std::vector<std::string> told;
    };
    const std::vector<change> changes = {
        {"12", "125", {"insert 2 1 5"}},
        {"125", "12", {"remove 2 1 5"}},
        {"12.5", "2.5", {"remove 0 1 1"}},
        {"12", "172", {"insert 1 1 7"}},
        {"18", "15", {"remove 1 1 8", "insert 1 1 5"}},
        {"", "0.0000125", {"insert 0 9 0.0000125"}},
        {"1 000", "1 000", {}},
        {"a\xF0\x9F\x98\x80", "a\xF0\x9F\x98\x80z", {"insert 2 1 z"}}, // an emoji is one character
    };
    for (const change &c : changes) {
        // Node 9 lives on from the previous case, so this update may itself change its text. The
        // handlers are connected only afterwards, to hear just the change under test.
        atk_tree::update({node(9, c.before, plat::access_role::text_field)});
        AtkObject *field = held(root_)[0];
        reader_.text_events.clear();
        gulong ins = g_signal_connect(field, "text-insert", G_CALLBACK(on_insert), &reader_);
        gulong rem = g_signal_connect(field, "text-remove", G_CALLBACK(on_remove), &reader_);
        atk_tree::update({node(9, c.after, plat::access_role::text_field)});
        // The field pointer is still good here because the second update kept the id and the role.
        g_signal_handler_disconnect(field, ins);
        g_signal_handler_disconnect(field, rem);
        EXPECT_EQ(reader_.text_events, c.told) << c.before << " -> " << c.after;
        // An end of -1 means up to the end of the text; the caller owns the returned string and
        // frees it.
        gchar *text = atk_text_get_text(ATK_TEXT(field), 0, -1);
        EXPECT_EQ(std::string(text), c.after);
        g_free(text);
    }
}

// The caret stands at sel_end, and a selection is given in ascending order even when it was made
// backwards: 3 to 1 gives caret 1 and range 1 to 3. With the emoji taking two units, units 0 to 3
// become characters 0 to 2.
TEST_F(AtkTree, CaretAndSelectionAreInCharacters) {
    struct field_case {
        std::string text;
        int sel_start, sel_end;            // UTF-16 units, as the device keeps them
        int caret, selections, start, end; // characters, as ATK gives them
    };
    const std::vector<field_case> cases = {
        {"12.5", 4, 4, 4, 0, 0, 0},
        {"12.5", 0, 4, 4, 1, 0, 4},
        {"12.5", 3, 1, 1, 1, 1, 3},
        {"\xF0\x9F\x98\x80"
         "5",
         2, 2, 1, 0, 0, 0}, // a surrogate pair is one character
        {"\xF0\x9F\x98\x80"
         "5",
         0, 3, 2, 1, 0, 2},
    };
    for (const field_case &c : cases) {
        plat::access_node n = node(9, c.text, plat::access_role::text_field);
        n.sel_start = c.sel_start;
        n.sel_end = c.sel_end;
        atk_tree::update({n});
        AtkText *text = ATK_TEXT(held(root_)[0]);
        EXPECT_EQ(atk_text_get_caret_offset(text), c.caret) << c.text << " " << c.sel_start;
        // Stops the test on a wrong count, so the range below is only asked for when there is one.
        ASSERT_EQ(atk_text_get_n_selections(text), c.selections) << c.text << " " << c.sel_start;
        if (c.selections) {
            gint start = -1, end = -1;
            g_free(atk_text_get_selection(text, 0, &start, &end));
            EXPECT_EQ(start, c.start);
            EXPECT_EQ(end, c.end);
        }
        // Each case starts from an empty tree, so no caret or selection carries over from the one
        // before.
        atk_tree::clear();
    }
}

TEST_F(AtkTree, ExtentsArePlacedOnTheDesktopAtTheWindowsScale) {
    atk_tree::update({node(1, "Length")}); // at (4, 25) 60 x 18 on the device screen
    AtkComponent *c = ATK_COMPONENT(held(root_)[0]);
    struct extent_case {
        AtkCoordType coords;
        int x, y, w, h;
    };
    // On the desktop x is 100 + 4 * 2 = 108 and y is 50 + 25 * 2 = 100; relative to the window the
    // origin drops out, leaving 8 and 50. The size is doubled in both.
    for (const extent_case &e : std::vector<extent_case>{{ATK_XY_SCREEN, 108, 100, 120, 36},
                                                         {ATK_XY_WINDOW, 8, 50, 120, 36}}) {
        gint x, y, w, h;
        atk_component_get_extents(c, &x, &y, &w, &h, e.coords);
        EXPECT_EQ(std::vector<int>({x, y, w, h}), std::vector<int>({e.x, e.y, e.w, e.h}))
            << "coords " << e.coords;
    }
    // No update follows, so the same object must ask for the placement anew at each query.
    place_ = {0, 0, 1};
    gint x, y, w, h;
    atk_component_get_extents(c, &x, &y, &w, &h, ATK_XY_SCREEN);
    EXPECT_EQ(std::vector<int>({x, y, w, h}), std::vector<int>({4, 25, 60, 18}));
}

// An edit is expected as keys alone: a tap first if the field lacks the focus, then "home" and one
// "right" for each character up to the place, then the typing or deleting. The recorded keys
// change no text, so the position handed back cannot come from the field's new contents.
TEST_F(AtkTree, EditingReachesTheDeviceAsKeys) {
    using edit = void (*)(AtkEditableText *);
    struct edit_case {
        const char *what;
        std::string text;
        bool focused;
        edit apply;
        std::vector<std::string> input;
    };
    const std::vector<edit_case> cases = {
        {"insert at the end, the field not focused",
         "12",
         false,
         [](AtkEditableText *e) {
             gint at = 2;
             atk_editable_text_insert_text(e, "5", 1, &at);
             EXPECT_EQ(at, 3);
         },
         {"tap 9", "home", "right", "right", "type 5"}},
        {"insert in the middle",
         "12",
         true,
         [](AtkEditableText *e) {
             // A length of -1 takes the string up to its terminator; both characters count, so the
             // position moves from 1 to 3.
             gint at = 1;
             atk_editable_text_insert_text(e, ".5", -1, &at);
             EXPECT_EQ(at, 3);
         },
         {"home", "right", "type .", "type 5"}},
        {"insert past the end goes to the end",
         "1",
         true,
         [](AtkEditableText *e) {
             // Position 40 is held to the text's length of 1, hence a single "right", and the
             // position after typing is 2.
             gint at = 40;
             atk_editable_text_insert_text(e, "2", 1, &at);
             EXPECT_EQ(at, 2);
         },
         {"home", "right", "type 2"}},
        {"only what the keypad has is typed",
         "",
         true,
         [](AtkEditableText *e) {
             // Only "7" and "-" are typed, and the position moves by those two, not by the four
             // characters offered.
             gint at = 0;
             atk_editable_text_insert_text(e, "a7x-", -1, &at);
             EXPECT_EQ(at, 2);
         },
         {"home", "type 7", "type -"}},
        {"delete a range",
         "12.5",
         true,
         [](AtkEditableText *e) { atk_editable_text_delete_text(e, 1, 3); },
         {"home", "right", "right", "right", "back", "back"}},
        {"delete to the end",
         "12",
         true,
         [](AtkEditableText *e) { atk_editable_text_delete_text(e, 0, -1); },
         {"home", "right", "right", "back", "back"}},
        {"set the contents",
         "12",
         true,
         [](AtkEditableText *e) { atk_editable_text_set_text_contents(e, "75"); },
         {"home", "right", "right", "back", "back", "type 7", "type 5"}},
    };
    // Deleting works backwards from the end of the range: for 1 to 3 the caret goes three to the
    // right and "back" is pressed twice. Setting the contents is a deletion of everything followed
    // by typing.
    for (const edit_case &c : cases) {
        plat::access_node n = node(9, c.text, plat::access_role::text_field);
        n.focused = c.focused;
        atk_tree::update({n});
        // Drops whatever the update may have logged, leaving only the edit's own keys.
        device_input.clear();
        c.apply(ATK_EDITABLE_TEXT(held(root_)[0]));
        EXPECT_EQ(device_input, c.input) << c.what;
        atk_tree::clear();
    }
}

// The button is the second child but has id 4, so "tap 4" shows that the node's id is used and not
// its index. The object has one action, number 0; asking for number 1 fails and adds nothing to
// the log.
TEST_F(AtkTree, ClickTapsTheNode) {
    atk_tree::update({node(1, "Length"), node(4, "Exit", plat::access_role::button)});
    device_input.clear();
    AtkAction *exit_key = ATK_ACTION(held(root_)[1]);
    EXPECT_STREQ(atk_action_get_name(exit_key, 0), "click");
    EXPECT_TRUE(atk_action_do_action(exit_key, 0));
    EXPECT_FALSE(atk_action_do_action(exit_key, 1));
    EXPECT_EQ(device_input, std::vector<std::string>({"tap 4"}));
}

TEST_F(AtkTree, GoneNodeIsDefunctAndActsNoMore) {
    atk_tree::update({node(1, "Length")});
    // This reference of the test's own keeps the object alive after the tree lets go of it, as a
    // screen reader might.
    AtkObject *gone = ATK_OBJECT(g_object_ref(held(root_)[0]));
    atk_tree::update({});
    AtkStateSet *states = atk_object_ref_state_set(gone);
    // The state set came with a reference for the caller, given back below.
    EXPECT_TRUE(atk_state_set_contains_state(states, ATK_STATE_DEFUNCT));
    EXPECT_FALSE(atk_state_set_contains_state(states, ATK_STATE_SHOWING));
    g_object_unref(states);
    device_input.clear();
    // The tap recorder accepts every id, so both the refusal and the empty log must come from the
    // object itself.
    EXPECT_FALSE(atk_action_do_action(ATK_ACTION(gone), 0));
    EXPECT_TRUE(device_input.empty());
    g_object_unref(gone);
}

} // namespace
