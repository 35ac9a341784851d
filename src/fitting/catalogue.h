#pragma once
// The curve models, keyed by their curve-fit menu key, and the two curve
// families every model but the polynomial is drawn as.
#include <cstdint>
#include <vector>
#include "fitting/kernels.h"

constexpr int ModelCount = 16;

constexpr long double NoPole = 1e40L;
constexpr int MaxFitPairs = 250;   // the most pairs a data set holds; the command line fits any number

// Data conditions a model needs (bit set); the consistency check and the
// ranking hold data that fail them away from the fit.
enum Requirement : uint8_t {
    NeedsNothing     = 0,
    NeedsXPositive   = 1,
    NeedsYPositive   = 2,
    NeedsXNonZero    = 4,
    NeedsYNonZero    = 8,
    NeedsThreePairs  = 16,
    NeedsDistinctX   = 32,
};

// How an array handed to a kernel is built from the data, element by element.
enum class Transform : uint8_t {
    Same,         // the data array itself
    Ln,           // ln v
    Reciprocal,   // 1.0 / v
    LnOverX,      // (1/x)·ln x
    LnTimesX,     // (ln x)·x
};

enum class Kernel : uint8_t { Line, Quadratic, Polynomial };

// Where the line kernel's outputs land: slope to B and intercept to A, or
// the reverse. The quadratic kernel always binds a, b, c to A, B, C.
enum class Binding : uint8_t { SlopeToB, SlopeToA };

// Back-transform steps, applied in this order: A := exp(A), B := exp(B), B := 1.
enum BackTransform : uint8_t {
    KeepAsFitted = 0,
    ExpA         = 1,
    ExpB         = 2,
    BIsOne       = 4,
};

// What a family slot holds for a fitted model.
enum class SlotValue : uint8_t { A, B, C, One };
struct SlotAssignment {
    int8_t slot;          // 1..15; 0 ends the list
    SlotValue value;
};

enum class PoleRule : uint8_t {
    None,               // NoPole
    AtZero,             // 0
    LogRoot,            // exp(-A/B), NoPole when B = 0
    LineRoot,           // -(A/B), NoPole when B = 0
    QuadraticRoots,     // the real roots of A + B·x + C·x^2 (fills both slots)
};

// A fitted model's value at x from its coefficients, by the model's own
// formula. Each keeps its order of operations: the last bits of the values
// shown depend on it.
using FittedFormula = long double (*)(long double A, long double B, long double C, long double x);

// Where the value calculation gives no value for a typed x: outside its
// domain, or on one of its poles (exact comparisons).
enum class Domain : uint8_t { AnyX, PositiveX, NonZeroX };
enum class ValuePole : uint8_t {
    None,
    AtZero,             // x = 0
    LogRoot,            // x = exp(-A/B), none when B = 0
    LineRoot,           // x = -A/B, none when B = 0
    QuadraticRoots,     // x a real root of A + B·x + C·x^2; without one, x = pi
};

// The curve at x and its partial derivatives by the coefficients the
// refinement moves (A, B, C in that order, as many as it moves), written to
// d. lnX is ln x for the models that need X > 0 and is not read by the
// others. The analytic forms keep the least squares in the data's units
// free of difference steps.
using CurveGradient = long double (*)(const long double c[3], long double x, long double lnX, long double d[3]);

// The ranking's residual sum over pairs 1..n, its fitted values written for
// speed: a fit's constant (ln A or ln B, as `rankingHoist` says) taken out of
// the loop into k, ln x read from lnX (for the models that need X > 0). The
// last bits of the standard error the ranking shows depend on these forms.
enum class Hoist : uint8_t { None, LnA, LnB };
struct HoistedFit {
    long double A, B, C, k;
};
using ResidualSum = long double (*)(const HoistedFit& fit, const long double x[], const long double y[],
                                    const long double lnX[], int n);

// Which coefficients the coefficient screen lists.
enum class CoefficientLines : uint8_t {
    Empty,
    Lettered,           // the polynomial's, one line per data pair
    SlopeIntercept,     // "M: " A, "B: " B, "R: " the correlation
    ABC,                // "A: ", "B: ", "C: "
};

struct ModelDef {
    char key;                    // '1'..'9', 'A'..'G'
    const char* menuLabel;
    const char* menuEquation;
    const char* graphTitle;
    const char* graphEquation;
    int8_t equationSlot;         // where graphEquation stands in the graph view's equationTexts
    const char* rankingName;     // nullptr for the polynomial
    // The fit recipe.
    uint8_t requirement;         // Requirement bits
    Transform xPrime;
    Transform yPrime;
    Kernel kernel;
    Binding binding;
    uint8_t backTransform;       // BackTransform bits
    // The curve as a family member; slots not listed are 0.
    int8_t family;               // 1 or 2; 0 for the polynomial
    SlotAssignment slots[8];
    PoleRule pole1;
    PoleRule pole2;
    // The fitted value Y' of the comparison report and the value
    // calculation; nullptr for the polynomial, whose value needs its
    // coefficient list.
    FittedFormula fitted;
    // The value calculation's own rules: where it refuses x, the formula it
    // uses (nullptr: `fitted`), and whether its prompt asks again for x <= 0.
    Domain valueDomain;
    ValuePole valuePole;
    FittedFormula calculated;
    bool asksPositiveX;
    CoefficientLines coefficientLines;
    // The curve with its derivatives for the refinement; nullptr for the
    // polynomial, which is no least-squares fit.
    CurveGradient gradient;
    // The ranking's residual sum; none for the polynomial, which is not ranked.
    Hoist rankingHoist = Hoist::None;
    ResidualSum rankingResidual = nullptr;
};

extern const ModelDef ModelCatalogue[ModelCount];   // in menu order "1".."9", "A".."G"
const ModelDef* findModel(char key);        // nullptr outside the catalogue
// Every key in catalogue order, and those of the models the best-fit
// ranking takes (the rows with a ranking name).
const char* modelKeys();
const char* rankedModelKeys();

// The Requirement bits among those asked that pairs 1..N fail (exact
// comparisons; a NaN fails none of them).
uint8_t unmetRequirements(const long double X[], const long double Y[], int N, uint8_t asked);
// True when pairs 1..N meet the model's own requirement.
bool meetsRequirement(const ModelDef& model, const long double X[], const long double Y[], int N);

// A fitted model as a member of its curve family; k[1..15], k[0] unused.
struct CurveSlots {
    int family = 1;                          // 1 or 2
    long double k[16] = {};
    long double pole1 = NoPole;
    long double pole2 = NoPole;              // family 1 only
};

// key: any catalogue key but '6'. A, B, C, r are in-out: the kernel writes
// straight into them and the back-transform rewrites them in place.
// centred, where given, receives the quadratic kernel's centred form (see
// CentredQuadratic); it is left unformed for every other kernel.
void fitModel(char key, const long double X[], const long double Y[], int N,
              long double& A, long double& B, long double& C, long double& r,
              CentredQuadratic* centred = nullptr);

// The transformed arrays of one set of pairs, built on first use, so that
// fitting many models to the same pairs repeats no logarithm. The logarithms
// are kept; a side's other transforms share one array, rebuilt when another
// is asked (a division a pair), which keeps a million pairs within bounds.
struct PreparedPairs {
    const long double* data[2] = {};                 // X, Y (numbered from 1)
    int n = 0;
    std::vector<long double> logarithms[2];          // [side], ln v
    std::vector<long double> other[2];               // [side], the transform `holds`
    bool logarithmsReady[2] = {};
    Transform holds[2] = {Transform::Same, Transform::Same};
};
void preparePairs(PreparedPairs& pairs, const long double X[], const long double Y[], int N);
// The same fit as above, on prepared pairs; the results are identical.
// One side (0 for X, 1 for Y) transformed, built on first use; valid until
// the same side is asked for another transform than Ln.
const long double* preparedSide(PreparedPairs& pairs, int side, Transform t);
void fitModel(char key, PreparedPairs& pairs, long double& A, long double& B, long double& C, long double& r,
              CentredQuadratic* centred = nullptr);

// True when the value calculation gives no value at x: outside the model's
// domain or on one of its poles.
bool valueRefused(const ModelDef& model, long double A, long double B, long double C, long double x);

// fitModel's two steps: the kernel on transformed arrays with its outputs
// bound to A, B, C and r by the recipe, then the back-transform in place.
void fitKernel(const ModelDef& model, const long double xp[], const long double yp[], int N,
               long double& A, long double& B, long double& C, long double& r,
               CentredQuadratic* centred = nullptr);
void backTransform(const ModelDef& model, long double& A, long double& B);

CurveSlots modelSlots(char key, long double A, long double B, long double C);
long double familyValue1(const long double k[16], long double x);
long double familyValue2(const long double k[16], long double x);
