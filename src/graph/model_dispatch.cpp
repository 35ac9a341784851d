#include "graph/model_dispatch.h"
#include "fitting/catalogue.h"
#include "graph/curve_plotting.h"

FixedCoefficients FixedFit;

void fitViewModel(const long double X[], const long double Y[], GraphView& view) {
    char key = view.modelKey;
    const ModelDef* model = findModel(key);
    int equation = equationIndex(key);
    if (!model || equation < 0) return;
    int n = view.pointCount;
    if (model->kernel == Kernel::Polynomial) {
        newtonPolynomial(X, Y, n, view.polyCoefficients, view.polyCoefficientCount, &view.polyNewton);
    } else {
        if (!view.fitStarted) {
            view.fitStarted = true;
            view.startA = view.coefA;
            view.startB = view.coefB;
            view.startC = view.coefC;
            view.startCorrelation = view.correlation;
        } else {
            view.coefA = view.startA;
            view.coefB = view.startB;
            view.coefC = view.startC;
            view.correlation = view.startCorrelation;
        }
        fitModel(key, X, Y, n, view.coefA, view.coefB, view.coefC, view.correlation, &view.quadraticCentred);
        if (FixedFit.active && FixedFit.modelKey == key) {
            view.quadraticCentred = CentredQuadratic{};   // other coefficients than the fit's
            view.coefA = FixedFit.a;
            view.coefB = FixedFit.b;
            view.coefC = FixedFit.c;
            view.correlation = FixedFit.shownFigure;
        }
    }
    view.fitTitle = model->graphTitle ? model->graphTitle : "";
    view.equationText = view.equationTexts[equation];
}

void fitCurrentModel(const long double X[], const long double Y[], GraphView& view,
                     long double xMin, long double xMax, long double scaleX, long double scaleY,
                     long double yMin, long double xStep, long double curveStartX) {
    const ModelDef* model = findModel(view.modelKey);
    if (!model || equationIndex(view.modelKey) < 0) return;
    if (model->kernel == Kernel::Polynomial) {
        polynomialFarLeftMove();
        fitViewModel(X, Y, view);
        plotPolynomialSweep(view.polyCoefficients, view.polyCoefficientCount, curveStartX, xMin, xMax,
                            scaleX, scaleY, yMin, xStep, view.alongXRange, true, &view.polyNewton);
    } else {
        fitViewModel(X, Y, view);
        CurveSlots s = modelSlots(view.modelKey, view.coefA, view.coefB, view.coefC);
        if (s.family == 2)
            plotCurveFamily2(s.k, s.pole1, xMin, xMax, scaleX, scaleY, yMin, xStep);
        else
            plotCurveFamily1(s.k, s.pole1, s.pole2, xMin, xMax, scaleX, scaleY, yMin, xStep);
    }
}
