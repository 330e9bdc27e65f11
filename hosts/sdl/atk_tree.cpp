// See atk_tree.h. Three GObject types: the application (TavorinRoot), a node (TavorinNode:
// AtkComponent, AtkAction, AtkText) and the text field (TavorinField: a node that is also
// an AtkEditableText). Each node keeps the model's node it stands for; names and roles are
// kept in ATK's own fields, so setting them notifies as ATK does.
//
// Editing goes to the device as a user's keys would (the field is tapped when it has no
// focus, the caret taken there with Home and Right, characters typed, Backspace deletes):
// the device's field stays the truth, and the model shows what it made of the keys.
#include "atk_tree.h"
#include "keys.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace {

// Shows the device's model to ATK as a flat list of nodes under one application object, and turns
// a reader's actions into taps and keys. update() compares a new snapshot with the children by id,
// then removes, moves, updates or adds nodes and emits the matching ATK signals. ATK's queries are
// answered from the model node copied into each object, so they see the last snapshot and not the
// device itself. Edits do not touch that copy either: they go out as input and come back with a
// later update(). The children and the window's placement are shared through tree().
struct node_info {
    plat::access_node node;
    int index = 0;
    bool gone = false;
};

struct tree_state {
    AtkObject *root = nullptr;
    std::vector<AtkObject *> children; // in reading order, one reference each
    std::function<tavorin_sdl::atk_placement()> where;
};

// One tree for the process: ATK's callbacks bring only the object they concern, so they reach the
// rest here.
tree_state &tree() {
    static tree_state state;
    return state;
}

} // namespace

// The GObject types, named as GObject's macros want them.
struct TavorinRoot {
    AtkObject parent;
};
struct TavorinRootClass {
    AtkObjectClass parent_class;
};
// The parent comes first, as GObject's casts need it. The info is a separate allocation because
// GObject hands out zeroed memory and runs no C++ constructors, which node_info's string needs.
struct TavorinNode {
    AtkObject parent;
    node_info *info;
};
struct TavorinNodeClass {
    AtkObjectClass parent_class;
};
// It begins with a whole TavorinNode, so info_of() and the node's functions work on a field as
// well.
struct TavorinField {
    TavorinNode parent;
};
struct TavorinFieldClass {
    TavorinNodeClass parent_class;
};

static void tavorin_node_component_init(AtkComponentIface *iface);
static void tavorin_node_action_init(AtkActionIface *iface);
static void tavorin_node_text_init(AtkTextIface *iface);
static void tavorin_field_editable_init(AtkEditableTextIface *iface);

G_DEFINE_TYPE(TavorinRoot, tavorin_root, ATK_TYPE_OBJECT)
G_DEFINE_TYPE_WITH_CODE(TavorinNode, tavorin_node, ATK_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_COMPONENT, tavorin_node_component_init)
                            G_IMPLEMENT_INTERFACE(ATK_TYPE_ACTION, tavorin_node_action_init)
                                G_IMPLEMENT_INTERFACE(ATK_TYPE_TEXT, tavorin_node_text_init))
G_DEFINE_TYPE_WITH_CODE(TavorinField, tavorin_field, tavorin_node_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_EDITABLE_TEXT, tavorin_field_editable_init))

namespace {

using tavorin_sdl::atk_placement;
namespace vk = plat::vk;

// An unchecked cast: it takes nodes and fields, never the root, which has no info behind its
// AtkObject.
node_info *info_of(gpointer object) {
    return reinterpret_cast<TavorinNode *>(object)->info;
}

// A node's name is also its text. The reference shows new text once update_node() has replaced the
// node.
const std::string &text_of(gpointer object) {
    return info_of(object)->node.name;
}

// Counts code points, not bytes: "é" takes two bytes and counts as 1. The text has to be valid
// UTF-8, which update() sees to.
int char_count(const std::string &utf8) {
    return (int)g_utf8_strlen(utf8.c_str(), (gssize)utf8.size());
}

// Characters [start, end) of text, end -1 meaning its end.
gchar *substring(const std::string &utf8, int start, int end) {
    int n = char_count(utf8);
    if (end < 0 || end > n) end = n;
    // Clamped to the end already settled, so a start beyond it gives an empty string: of 5
    // characters, 4 to 2 becomes 2 to 2. The caller frees the result with g_free.
    start = std::clamp(start, 0, end);
    return g_utf8_substring(utf8.c_str(), start, end);
}

// The device screen rectangle r on the desktop.
AtkRectangle on_desktop(const plat::screen_rect &r, AtkCoordType coords) {
    // Asked for on each call, so a window that was moved is found where it is now.
    atk_placement at = tree().where ? tree().where() : atk_placement{};
    // The window's position counts only for screen coordinates; others stay relative to the
    // window. With the window at (100, 50) and scale 2, a rectangle at (10, 20) of 30 by 8 becomes
    // (120, 90) of 60 by 16.
    int ox = coords == ATK_XY_SCREEN ? at.x : 0, oy = coords == ATK_XY_SCREEN ? at.y : 0;
    return {ox + r.x * at.scale, oy + r.y * at.scale, r.w * at.scale, r.h * at.scale};
}

// ---- the application

gint root_n_children(AtkObject *) {
    return (gint)tree().children.size();
}

AtkObject *root_ref_child(AtkObject *, gint i) {
    const auto &children = tree().children;
    if (i < 0 || (size_t)i >= children.size()) return nullptr;
    // The caller receives a reference of its own, so the child outlives its removal from the list
    // for as long as a reader holds it.
    return ATK_OBJECT(g_object_ref(children[(size_t)i]));
}

gint root_index_in_parent(AtkObject *) {
    return -1;
}

// ---- a node

gint node_index_in_parent(AtkObject *object) {
    // A reader may still hold a node that has left the tree; it no longer has a place among the
    // children.
    return info_of(object)->gone ? -1 : info_of(object)->index;
}

AtkStateSet *node_ref_state_set(AtkObject *object) {
    AtkStateSet *set = atk_state_set_new();
    const node_info *info = info_of(object);
    // Defunct stands alone: the other states would describe something no longer on the screen.
    if (info->gone) {
        atk_state_set_add_state(set, ATK_STATE_DEFUNCT);
        return set;
    }
    for (AtkStateType state : tavorin_sdl::atk_tree::states_of(info->node))
        atk_state_set_add_state(set, state);
    return set;
}

// Frees what tavorin_node_init() allocated, then hands on to the parent class, which frees ATK's
// own fields.
void node_finalize(GObject *object) {
    delete info_of(object);
    G_OBJECT_CLASS(tavorin_node_parent_class)->finalize(object);
}

void component_get_extents(AtkComponent *component, gint *x, gint *y, gint *w, gint *h,
                           AtkCoordType coords) {
    AtkRectangle r = on_desktop(info_of(component)->node.rect, coords);
    if (x) *x = r.x;
    if (y) *y = r.y;
    if (w) *w = r.width;
    if (h) *h = r.height;
}

AtkLayer component_get_layer(AtkComponent *) {
    return ATK_LAYER_WIDGET;
}

// The field takes the focus as a finger gives it: a tap.
gboolean component_grab_focus(AtkComponent *component) {
    const node_info *info = info_of(component);
    if (info->gone || info->node.role != plat::access_role::text_field) return FALSE;
    // A field that already has the focus reports success without another tap.
    return info->node.focused || plat::access_activate(info->node.id);
}

gint action_n_actions(AtkAction *) {
    return 1;
}

gboolean action_do(AtkAction *action, gint i) {
    const node_info *info = info_of(action);
    // Refused for a node that is gone, since its id no longer stands for anything in the model
    // last shown.
    return i == 0 && !info->gone && plat::access_activate(info->node.id);
}

const gchar *action_name(AtkAction *, gint i) {
    return i == 0 ? "click" : nullptr;
}

const gchar *action_description(AtkAction *, gint i) {
    return i == 0 ? "Taps the device here" : nullptr;
}

gchar *text_get_text(AtkText *text, gint start, gint end) {
    return substring(text_of(text), start, end);
}

gint text_character_count(AtkText *text) {
    return char_count(text_of(text));
}

gunichar text_character_at(AtkText *text, gint offset) {
    const std::string &s = text_of(text);
    // The offset just past the last character is outside too. The check has to come first because
    // GLib's pointer step does not look for the end of the string.
    if (offset < 0 || offset >= char_count(s)) return 0;
    return g_utf8_get_char(g_utf8_offset_to_pointer(s.c_str(), offset));
}

bool is_field(gpointer object) {
    return info_of(object)->node.role == plat::access_role::text_field;
}

gint text_caret_offset(AtkText *text) {
    if (!is_field(text)) return -1;
    const plat::access_node &n = info_of(text)->node;
    // The model counts in UTF-16 units and ATK in characters. The caret is the selection's end,
    // which may lie before its start.
    return tavorin_sdl::atk_tree::chars_of_utf16(n.name, n.sel_end);
}

// The selection in characters, start before end; false when nothing is selected.
bool selection_of(gpointer object, gint *start, gint *end) {
    if (!is_field(object)) return false;
    const plat::access_node &n = info_of(object)->node;
    int a = tavorin_sdl::atk_tree::chars_of_utf16(n.name, n.sel_start);
    int b = tavorin_sdl::atk_tree::chars_of_utf16(n.name, n.sel_end);
    // An empty selection is just a caret. When the selection was made backwards, from 5 to 2, the
    // caller gets 2 and 5 while the caret stays at 2.
    if (a == b) return false;
    *start = std::min(a, b);
    *end = std::max(a, b);
    return true;
}

gint text_n_selections(AtkText *text) {
    gint a, b;
    return selection_of(text, &a, &b) ? 1 : 0;
}

gchar *text_get_selection(AtkText *text, gint i, gint *start, gint *end) {
    gint a = 0, b = 0;
    // There is one selection at most, so only index 0 can name it.
    if (i != 0 || !selection_of(text, &a, &b)) {
        *start = *end = 0;
        return nullptr;
    }
    *start = a;
    *end = b;
    return substring(text_of(text), a, b);
}

// The character, word or whole text (a run is one line) around offset.
gchar *text_string_at(AtkText *text, gint offset, AtkTextGranularity granularity, gint *start,
                      gint *end) {
    const std::string &s = text_of(text);
    int n = char_count(s);
    // An offset equal to the length is allowed: it is where the caret stands after the last
    // character.
    offset = std::clamp(offset, 0, n);
    int a = 0, b = n;
    if (granularity == ATK_TEXT_GRANULARITY_CHAR) {
        a = offset;
        // At the end of the text this gives an empty range, not one past the end.
        b = std::min(offset + 1, n);
    } else if (granularity == ATK_TEXT_GRANULARITY_WORD) {
        auto space = [&](int i) {
            return g_unichar_isspace(g_utf8_get_char(g_utf8_offset_to_pointer(s.c_str(), i)));
        };
        // Grows from the offset both ways up to white space. In "ab cd" offset 4 gives 3 to 5,
        // "cd"; offset 2, the blank itself, gives the word before it, 0 to 2.
        a = offset;
        while (a > 0 && !space(a - 1))
            --a;
        b = offset;
        while (b < n && !space(b))
            ++b;
    }
    *start = a;
    *end = b;
    return substring(s, a, b);
}

gchar *text_at_offset(AtkText *text, gint offset, AtkTextBoundary boundary, gint *start,
                      gint *end) {
    // Word start and word end give the same word without its blanks; boundaries other than
    // character and word give the whole text.
    AtkTextGranularity g =
        boundary == ATK_TEXT_BOUNDARY_CHAR ? ATK_TEXT_GRANULARITY_CHAR
        : boundary == ATK_TEXT_BOUNDARY_WORD_START || boundary == ATK_TEXT_BOUNDARY_WORD_END
            ? ATK_TEXT_GRANULARITY_WORD
            : ATK_TEXT_GRANULARITY_LINE;
    return text_string_at(text, offset, g, start, end);
}

// The model keeps a run's rectangle, not each glyph's: the characters share its width
// evenly, which is close for the device's digits and short labels.
void text_character_extents(AtkText *text, gint offset, gint *x, gint *y, gint *w, gint *h,
                            AtkCoordType coords) {
    const node_info *info = info_of(text);
    // At least 1, so an empty text divides by one and its single place covers the whole rectangle.
    int n = std::max(1, char_count(info->node.name));
    offset = std::clamp(offset, 0, n - 1);
    plat::screen_rect r = info->node.rect;
    // Both edges come from the full width, multiplied before dividing, so neighbours share an edge
    // and rounding leaves no gap: a width of 50 for 3 characters gives 0 to 16, 16 to 33 and 33 to
    // 50.
    int left = r.x + r.w * offset / n, right = r.x + r.w * (offset + 1) / n;
    AtkRectangle d = on_desktop({left, r.y, right - left, r.h}, coords);
    *x = d.x;
    *y = d.y;
    *w = d.width;
    *h = d.height;
}

gint text_offset_at_point(AtkText *text, gint x, gint y, AtkCoordType coords) {
    const node_info *info = info_of(text);
    AtkRectangle d = on_desktop(info->node.rect, coords);
    // The right and bottom edges are outside. The width is checked here because it is the divisor
    // below.
    if (x < d.x || y < d.y || x >= d.x + d.width || y >= d.y + d.height || d.width <= 0) return -1;
    int n = char_count(info->node.name);
    // Reverses the even split: 24 into a width of 50 with 3 characters is 72 / 50, character 1.
    // For an empty text n - 1 makes the answer -1.
    return std::min(n - 1, (x - d.x) * n / d.width);
}

// ---- the field's editing, as keys

void press(unsigned key, char16_t ch = 0) {
    plat::input_key(key, ch);
}

// Gives the field the focus (a tap) unless it has it, and puts the caret before the
// character at offset.
void caret_to(const node_info *info, int offset) {
    if (!info->node.focused) plat::access_activate(info->node.id);
    // Home gives a known start wherever the caret was or the tap put it; offset 3 is then Home and
    // three times Right.
    press(vk::home);
    for (int i = 0; i < offset; ++i)
        press(vk::right);
}

// Types the characters the device's keypad has; returns how many were typed.
int type(const gchar *utf8, gint length) {
    int typed = 0;
    // ATK gives the length in bytes, with a negative one meaning up to the terminating zero. A
    // zero before that length ends the typing as well.
    const gchar *end = length < 0 ? utf8 + std::strlen(utf8) : utf8 + length;
    for (const gchar *p = utf8; p < end && *p; p = g_utf8_next_char(p)) {
        gunichar c = g_utf8_get_char(p);
        // A character without a key is left out and not counted, so the caller's position follows
        // what was really sent.
        if (unsigned key = tavorin_sdl::vk_for_char(c)) {
            press(key, (char16_t)c);
            ++typed;
        }
    }
    return typed;
}

void editable_insert(AtkEditableText *editable, const gchar *utf8, gint length, gint *position) {
    const node_info *info = info_of(editable);
    if (info->gone || !utf8) return;
    int n = char_count(info->node.name);
    // A position outside the text means its end.
    int at = *position < 0 || *position > n ? n : *position;
    caret_to(info, at);
    *position = at + type(utf8, length);
}

void editable_delete(AtkEditableText *editable, gint start, gint end) {
    const node_info *info = info_of(editable);
    if (info->gone) return;
    int n = char_count(info->node.name);
    if (end < 0 || end > n) end = n;
    start = std::clamp(start, 0, end);
    // Backspace removes what is before the caret, so the caret goes to the end of the range.
    // Deleting 1 to 3 of "1234" sends Home, three times Right and twice Backspace, which leaves
    // "14".
    caret_to(info, end);
    for (int i = start; i < end; ++i)
        press(vk::back);
}

void editable_set_contents(AtkEditableText *editable, const gchar *utf8) {
    const node_info *info = info_of(editable);
    if (info->gone) return;
    int n = char_count(info->node.name);
    // The old text is removed from its end, one Backspace for each character the model last
    // showed, before the new one is typed. A null text only empties the field.
    caret_to(info, n);
    for (int i = 0; i < n; ++i)
        press(vk::back);
    if (utf8) type(utf8, -1);
}

// ---- keeping the children current

AtkObject *make_node(const plat::access_node &node) {
    // The type is fixed when the object is made, which is why update() replaces a node whose role
    // changed instead of updating it.
    GType type = node.role == plat::access_role::text_field ? tavorin_field_get_type()
                                                            : tavorin_node_get_type();
    // The new object's reference passes to the caller, and from there to the list of children.
    auto *object = static_cast<AtkObject *>(g_object_new(type, nullptr));
    // Filled in before ATK's setters, so a listener they notify already finds the node's text.
    info_of(object)->node = node;
    atk_object_initialize(object, nullptr);
    atk_object_set_role(object, tavorin_sdl::atk_tree::role_of(node.role));
    atk_object_set_name(object, node.name.c_str());
    atk_object_set_parent(object, tree().root);
    return object;
}

// Tells readers what of a node's text changed: the part between the common beginning and
// the common end, removed and inserted.
void emit_text_change(AtkObject *object, const std::string &before, const std::string &after) {
    const char *b = before.c_str(), *a = after.c_str();
    int nb = char_count(before), na = char_count(after);
    int head = 0;
    while (head < nb && head < na &&
           g_utf8_get_char(g_utf8_offset_to_pointer(b, head)) ==
               g_utf8_get_char(g_utf8_offset_to_pointer(a, head)))
        ++head;
    int tail = 0;
    // The tail may not reach into the head, or repeated characters would count twice: from "11" to
    // "111" the head is 2 and the tail 0, so one "1" is inserted at 2.
    while (tail < nb - head && tail < na - head &&
           g_utf8_get_char(g_utf8_offset_to_pointer(b, nb - 1 - tail)) ==
               g_utf8_get_char(g_utf8_offset_to_pointer(a, na - 1 - tail)))
        ++tail;
    // Removal is told before insertion, both at the end of the common beginning. From "12:30" to
    // "12:45" that is "30" removed at 3, then "45" inserted at 3.
    if (nb - head - tail > 0) {
        gchar *gone = substring(before, head, nb - tail);
        g_signal_emit_by_name(object, "text-remove", head, nb - head - tail, gone);
        g_free(gone);
    }
    if (na - head - tail > 0) {
        gchar *added = substring(after, head, na - tail);
        g_signal_emit_by_name(object, "text-insert", head, na - head - tail, added);
        g_free(added);
    }
}

void update_node(AtkObject *object, const plat::access_node &now) {
    node_info *info = info_of(object);
    // A copy, since the node is replaced before any signal goes out: a listener that asks back
    // gets the new state, while the comparisons below still have the old one.
    plat::access_node was = info->node;
    info->node = now;
    if (was.name != now.name) {
        atk_object_set_name(object, now.name.c_str());
        emit_text_change(object, was.name, now.name);
    }
    const plat::screen_rect &a = was.rect, &b = now.rect;
    // Compared in device coordinates, so this tells of moves on the device's screen, not of the
    // window on the desktop.
    if (a.x != b.x || a.y != b.y || a.w != b.w || a.h != b.h) {
        AtkRectangle r = on_desktop(b, ATK_XY_SCREEN);
        g_signal_emit_by_name(object, "bounds-changed", &r);
    }
    if (now.role != plat::access_role::text_field) return;
    if (was.focused != now.focused)
        atk_object_notify_state_change(object, ATK_STATE_FOCUSED, now.focused);
    if (was.sel_start != now.sel_start || was.sel_end != now.sel_end) {
        // Needed only when there was a selection before or there is one now; a bare caret going
        // from 2 to 3 sends just the caret signal.
        if (was.sel_start != was.sel_end || now.sel_start != now.sel_end)
            g_signal_emit_by_name(object, "text-selection-changed");
        g_signal_emit_by_name(object, "text-caret-moved",
                              tavorin_sdl::atk_tree::chars_of_utf16(now.name, now.sel_end));
    }
}

void remove_child(size_t i, bool gone) {
    tree_state &t = tree();
    AtkObject *child = t.children[i];
    // Taken out before the signal, so a listener that counts the children finds the new number.
    // The list's reference is held on to until the last line, which keeps the child alive through
    // the signals.
    t.children.erase(t.children.begin() + (ptrdiff_t)i);
    g_signal_emit_by_name(t.root, "children-changed::remove", (guint)i, child);
    // A node that only changes places is not marked, because the same object comes back.
    if (gone) {
        info_of(child)->gone = true;
        atk_object_notify_state_change(child, ATK_STATE_DEFUNCT, TRUE);
    }
    g_object_unref(child);
}

} // namespace

static void tavorin_root_class_init(TavorinRootClass *klass) {
    AtkObjectClass *object = ATK_OBJECT_CLASS(klass);
    object->get_n_children = root_n_children;
    object->ref_child = root_ref_child;
    object->get_index_in_parent = root_index_in_parent;
}

static void tavorin_root_init(TavorinRoot *) {}

static void tavorin_node_class_init(TavorinNodeClass *klass) {
    G_OBJECT_CLASS(klass)->finalize = node_finalize;
    AtkObjectClass *object = ATK_OBJECT_CLASS(klass);
    object->get_index_in_parent = node_index_in_parent;
    object->ref_state_set = node_ref_state_set;
}

// Runs inside g_object_new(), for a field too, so the info exists before make_node() fills it.
static void tavorin_node_init(TavorinNode *node) {
    node->info = new node_info;
}

static void tavorin_field_class_init(TavorinFieldClass *) {}

static void tavorin_field_init(TavorinField *) {}

static void tavorin_node_component_init(AtkComponentIface *iface) {
    iface->get_extents = component_get_extents;
    iface->get_layer = component_get_layer;
    iface->grab_focus = component_grab_focus;
}

static void tavorin_node_action_init(AtkActionIface *iface) {
    iface->get_n_actions = action_n_actions;
    iface->do_action = action_do;
    iface->get_name = action_name;
    iface->get_description = action_description;
}

// These serve labels and buttons as well as the field; the caret and selection functions check the
// role themselves.
static void tavorin_node_text_init(AtkTextIface *iface) {
    iface->get_text = text_get_text;
    iface->get_character_count = text_character_count;
    iface->get_character_at_offset = text_character_at;
    iface->get_caret_offset = text_caret_offset;
    iface->get_n_selections = text_n_selections;
    iface->get_selection = text_get_selection;
    iface->get_string_at_offset = text_string_at;
    iface->get_text_at_offset = text_at_offset;
    iface->get_character_extents = text_character_extents;
    iface->get_offset_at_point = text_offset_at_point;
}

static void tavorin_field_editable_init(AtkEditableTextIface *iface) {
    iface->insert_text = editable_insert;
    iface->delete_text = editable_delete;
    iface->set_text_contents = editable_set_contents;
}

namespace tavorin_sdl::atk_tree {

// Makes the application object on the first call and returns the same one afterwards. The
// reference stays with the tree, so the caller does not release it. An empty function leaves the
// placement already set as it is.
AtkObject *root(std::function<atk_placement()> where) {
    tree_state &t = tree();
    if (where) t.where = std::move(where);
    if (!t.root) {
        t.root = static_cast<AtkObject *>(g_object_new(tavorin_root_get_type(), nullptr));
        atk_object_initialize(t.root, nullptr);
        atk_object_set_role(t.root, ATK_ROLE_APPLICATION);
        atk_object_set_name(t.root, "Tavorin");
    }
    return t.root;
}

// Works in passes that rely on their order: nodes that are gone leave first, then the rest are
// lifted out if their order changed, and then one walk over the snapshot updates or inserts. After
// it the children match the snapshot place by place.
void update(std::vector<plat::access_node> snapshot) {
    tree_state &t = tree();
    if (!t.root) return;
    // GLib's text functions take valid UTF-8 only.
    for (plat::access_node &node : snapshot)
        if (!g_utf8_validate(node.name.data(), (gssize)node.name.size(), nullptr)) {
            gchar *valid = g_utf8_make_valid(node.name.data(), (gssize)node.name.size());
            node.name = valid;
            g_free(valid);
        }
    // The place of each id in the snapshot, for the lookups of the two passes that follow.
    std::unordered_map<uint32_t, size_t> wanted;
    for (size_t i = 0; i < snapshot.size(); ++i)
        wanted[snapshot[i].id] = i;
    // The nodes gone (or become something else) leave first, the last first, so each
    // index sent is the one a reader holds.
    for (size_t i = t.children.size(); i-- > 0;) {
        auto it = wanted.find(info_of(t.children[i])->node.id);
        if (it == wanted.end() || snapshot[it->second].role != info_of(t.children[i])->node.role)
            remove_child(i, true);
    }
    // Nodes that stay but changed places leave too, and come back at their new place.
    std::unordered_map<uint32_t, AtkObject *> moved;
    // Those left are all in the snapshot, so it is enough that their places rise from neighbour to
    // neighbour. New nodes between them do not count as a change of order.
    bool in_order = true;
    for (size_t i = 1; i < t.children.size() && in_order; ++i)
        in_order =
            wanted[info_of(t.children[i - 1])->node.id] < wanted[info_of(t.children[i])->node.id];
    if (!in_order) {
        // A second reference carries each node over the removal, which drops the list's. It
        // becomes the list's again when the node is put back.
        for (AtkObject *child : t.children)
            moved[info_of(child)->node.id] = ATK_OBJECT(g_object_ref(child));
        while (!t.children.empty())
            remove_child(t.children.size() - 1, false);
    }
    for (size_t i = 0; i < snapshot.size(); ++i) {
        const plat::access_node &node = snapshot[i];
        // With the order settled, a child that does not match here belongs further on and is
        // pushed along by the insertion. Children A, C against A, B, C: A is updated, B is put in
        // at 1, and C is then met at 2.
        if (i < t.children.size() && info_of(t.children[i])->node.id == node.id) {
            update_node(t.children[i], node);
            info_of(t.children[i])->index = (int)i;
            continue;
        }
        AtkObject *child;
        if (auto it = moved.find(node.id); it != moved.end()) {
            child = it->second;
            moved.erase(it);
            info_of(child)->index = (int)i;
            // The node may have changed as well as moved, so it is brought up to date before it is
            // announced at its new place.
            update_node(child, node);
        } else {
            child = make_node(node);
        }
        t.children.insert(t.children.begin() + (ptrdiff_t)i, child);
        info_of(child)->index = (int)i;
        // Sent after the insertion, so a listener that asks for the child at this index gets it.
        g_signal_emit_by_name(t.root, "children-changed::add", (guint)i, child);
    }
    for (size_t i = 0; i < t.children.size(); ++i)
        info_of(t.children[i])->index = (int)i;
}

// Empties the tree from the end, so the indexes sent stay right, and marks each node defunct for
// readers that still hold it. The application object remains for later use.
void clear() {
    tree_state &t = tree();
    while (!t.children.empty())
        remove_child(t.children.size() - 1, true);
}

AtkRole role_of(plat::access_role role) {
    switch (role) {
    case plat::access_role::text:
        return ATK_ROLE_LABEL;
    case plat::access_role::button:
        return ATK_ROLE_PUSH_BUTTON;
    case plat::access_role::text_field:
        return ATK_ROLE_ENTRY;
    case plat::access_role::title:
        return ATK_ROLE_HEADING;
    case plat::access_role::clock:
        return ATK_ROLE_STATIC;
    }
    // Reached only by a value outside the roles listed above.
    return ATK_ROLE_UNKNOWN;
}

// What a reader is told of a node still in the tree; the focus is reported for the field alone, as
// in update_node().
std::vector<AtkStateType> states_of(const plat::access_node &node) {
    std::vector<AtkStateType> states = {ATK_STATE_ENABLED, ATK_STATE_SENSITIVE, ATK_STATE_VISIBLE,
                                        ATK_STATE_SHOWING};
    if (node.role == plat::access_role::text_field) {
        states.insert(states.end(), {ATK_STATE_EDITABLE, ATK_STATE_FOCUSABLE, ATK_STATE_SINGLE_LINE,
                                     ATK_STATE_SELECTABLE_TEXT});
        if (node.focused) states.push_back(ATK_STATE_FOCUSED);
    }
    return states;
}

int chars_of_utf16(const std::string &utf8, int utf16) {
    int units = 0, chars = 0;
    for (const char *p = utf8.c_str(); *p && units < utf16; p = g_utf8_next_char(p)) {
        // A character above U+FFFF takes two UTF-16 units. With one such character between "a" and
        // "b", unit 3 is character 2; unit 2, inside the pair, also gives 2, so a split pair
        // counts as passed.
        units += g_utf8_get_char(p) > 0xFFFF ? 2 : 1;
        ++chars;
    }
    return chars;
}

} // namespace tavorin_sdl::atk_tree
