#include "fitting/catalogue.h"

// Placeholder until the catalogue is built.
const ModelDef ModelCatalogue[16] = {};
const ModelDef* findModel(char) { return nullptr; }
void fitModel(char, const long double[], const long double[], int, long double&, long double&, long double&, long double&) {}
CurveSlots modelSlots(char, long double, long double, long double) { return {}; }
long double familyValue1(const long double[16], long double) { return 0; }
long double familyValue2(const long double[16], long double) { return 0; }
