#pragma once
// The sixteen curve models, keyed by their curve-fit menu key, and the two
// curve families every model but the polynomial is drawn as.
constexpr long double NoPole = 1e40L;

struct ModelDef {
    char key;                    // '1'..'9', 'A'..'G'
    const char* menuLabel;
    const char* menuEquation;
    const char* graphTitle;
    const char* graphEquation;
    const char* rankingName;     // nullptr for the polynomial
    // The fit recipe (requirement, transforms, kernel, binding,
    // back-transform) is described by fields the catalogue defines.
};

extern const ModelDef ModelCatalogue[16];   // in menu order "1".."9", "A".."G"
const ModelDef* findModel(char key);        // nullptr outside the catalogue

// A fitted model as a member of its curve family; k[1..15], k[0] unused.
struct CurveSlots {
    int family = 1;                          // 1 or 2
    long double k[16] = {};
    long double pole1 = NoPole;
    long double pole2 = NoPole;              // family 1 only
};

// key: any catalogue key but '6'. A, B, C, r are in-out: the kernel writes
// straight into them and the back-transform rewrites them in place.
void fitModel(char key, const long double X[], const long double Y[], int N,
              long double& A, long double& B, long double& C, long double& r);
CurveSlots modelSlots(char key, long double A, long double B, long double C);
long double familyValue1(const long double k[16], long double x);
long double familyValue2(const long double k[16], long double x);
