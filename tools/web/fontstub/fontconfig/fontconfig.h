// The few font-matching calls the device's font cache makes, for the WebAssembly build,
// where no font configuration exists: every face name ranks Debian's DejaVu Sans faces
// (regular and bold, upright and oblique) from their usual folder, the requested weight and
// slant first. Coverage is left to each face's character map (no character sets).
#pragma once

typedef unsigned char FcChar8;
typedef unsigned int FcChar32;
typedef int FcBool;
#define FcTrue 1
#define FcFalse 0

typedef struct FcPattern FcPattern;
typedef struct FcCharSet FcCharSet;
typedef struct FcConfig FcConfig;
typedef struct {
    int nfont;
    int sfont;
    FcPattern **fonts;
} FcFontSet;
typedef enum { FcResultMatch, FcResultNoMatch, FcResultTypeMismatch, FcResultNoId } FcResult;
typedef enum { FcMatchPattern, FcMatchFont, FcMatchScan } FcMatchKind;

#define FC_FAMILY "family"
#define FC_WEIGHT "weight"
#define FC_SLANT "slant"
#define FC_FILE "file"
#define FC_INDEX "index"
#define FC_CHARSET "charset"
#define FC_WEIGHT_REGULAR 80
#define FC_WEIGHT_BOLD 200
#define FC_SLANT_ROMAN 0
#define FC_SLANT_ITALIC 100

FcBool FcInit(void);
void FcFini(void);
FcPattern *FcPatternCreate(void);
void FcPatternDestroy(FcPattern *p);
FcBool FcPatternAddString(FcPattern *p, const char *object, const FcChar8 *s);
FcBool FcPatternAddInteger(FcPattern *p, const char *object, int i);
FcResult FcPatternGetString(const FcPattern *p, const char *object, int n, FcChar8 **s);
FcResult FcPatternGetInteger(const FcPattern *p, const char *object, int n, int *i);
FcResult FcPatternGetCharSet(const FcPattern *p, const char *object, int n, FcCharSet **c);
FcBool FcConfigSubstitute(FcConfig *config, FcPattern *p, FcMatchKind kind);
void FcDefaultSubstitute(FcPattern *p);
FcFontSet *FcFontSort(FcConfig *config, FcPattern *p, FcBool trim, FcCharSet **csp,
                      FcResult *result);
void FcFontSetDestroy(FcFontSet *s);
FcCharSet *FcCharSetCopy(FcCharSet *c);
void FcCharSetDestroy(FcCharSet *c);
FcBool FcCharSetHasChar(const FcCharSet *c, FcChar32 ucs4);
