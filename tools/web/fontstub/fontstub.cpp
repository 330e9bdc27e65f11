// See fontconfig/fontconfig.h: a fixed ranking of the DejaVu Sans faces.
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

// One type serves two uses: a request carries weight and slant, while a pattern made by FcFontSort
// carries only the file. A request that sets neither asks for regular upright.
struct FcPattern {
    int weight = FC_WEIGHT_REGULAR;
    int slant = FC_SLANT_ROMAN;
    std::string file;
};

namespace {

struct face_file {
    const char *name;
    bool bold, italic;
};
const face_file faces[] = {
    {"DejaVuSans.ttf", false, false},
    {"DejaVuSans-Bold.ttf", true, false},
    {"DejaVuSans-Oblique.ttf", false, true},
    {"DejaVuSans-BoldOblique.ttf", true, true},
};
const char folder[] = "/usr/share/fonts/truetype/dejavu/";

} // namespace

FcBool FcInit(void) { return FcTrue; }
void FcFini(void) {}
FcPattern *FcPatternCreate(void) { return new FcPattern; }
void FcPatternDestroy(FcPattern *p) { delete p; }
// The family name is dropped, so it has no effect on the ranking.
FcBool FcPatternAddString(FcPattern *, const char *, const FcChar8 *) { return FcTrue; }
// Weight and slant are kept, a later value replacing an earlier one. Other properties are ignored
// but still reported as added.
FcBool FcPatternAddInteger(FcPattern *p, const char *object, int i) {
    if (std::strcmp(object, FC_WEIGHT) == 0) p->weight = i;
    if (std::strcmp(object, FC_SLANT) == 0) p->slant = i;
    return FcTrue;
}
// The returned pointer refers to the pattern's own string: it is valid until the pattern is
// destroyed, and the caller must not free it. A request pattern has no file and gives no match.
FcResult FcPatternGetString(const FcPattern *p, const char *object, int n, FcChar8 **s) {
    if (n != 0 || std::strcmp(object, FC_FILE) != 0 || p->file.empty()) return FcResultNoMatch;
    *s = (FcChar8 *)p->file.c_str();
    return FcResultMatch;
}
// Only the face index is answered, as 0, the first face in the file.
FcResult FcPatternGetInteger(const FcPattern *, const char *object, int n, int *i) {
    if (n != 0 || std::strcmp(object, FC_INDEX) != 0) return FcResultNoMatch;
    *i = 0;
    return FcResultMatch;
}
FcResult FcPatternGetCharSet(const FcPattern *, const char *, int, FcCharSet **) {
    return FcResultNoMatch;
}
FcBool FcConfigSubstitute(FcConfig *, FcPattern *, FcMatchKind) { return FcTrue; }
void FcDefaultSubstitute(FcPattern *) {}

// Ranks all four faces and returns a new set that the caller releases with FcFontSetDestroy. The
// trim flag is ignored and the character set output is left unwritten.
FcFontSet *FcFontSort(FcConfig *, FcPattern *p, FcBool, FcCharSet **, FcResult *result) {
    // Weights below FC_WEIGHT_BOLD count as regular.
    bool bold = p->weight >= FC_WEIGHT_BOLD, italic = p->slant >= FC_SLANT_ITALIC;
    // Closest first: same slant before same weight, as a font matcher ranks them.
    std::vector<const face_file *> order;
    for (const face_file &f : faces) order.push_back(&f);
    std::stable_sort(order.begin(), order.end(), [&](const face_file *a, const face_file *b) {
        // A wrong slant costs 2 and a wrong weight 1. For bold upright the order is Bold 0,
        // regular 1, BoldOblique 2, Oblique 3.
        auto cost = [&](const face_file *f) { return (f->italic != italic) * 2 + (f->bold != bold); };
        return cost(a) < cost(b);
    });
    auto *set = new FcFontSet;
    set->nfont = set->sfont = (int)order.size();
    set->fonts = new FcPattern *[order.size()];
    for (size_t i = 0; i < order.size(); ++i) {
        set->fonts[i] = new FcPattern;
        set->fonts[i]->file = std::string(folder) + order[i]->name;
    }
    if (result) *result = FcResultMatch;
    return set;
}

// The set owns its patterns, so file names obtained from them end here too.
void FcFontSetDestroy(FcFontSet *s) {
    for (int i = 0; i < s->nfont; ++i) delete s->fonts[i];
    delete[] s->fonts;
    delete s;
}
// The copy is the same pointer, which fits with FcCharSetDestroy freeing nothing.
FcCharSet *FcCharSetCopy(FcCharSet *c) { return c; }
void FcCharSetDestroy(FcCharSet *) {}
FcBool FcCharSetHasChar(const FcCharSet *, FcChar32) { return FcTrue; }
