#pragma once
// Everything that differs between the editions of the program: the four historic ones (1.0, 0.9,
// 0.8, 0.7) and 2.0, which is 1.0 with the dose solver and the stock solutions. Each window takes
// the Edition; the programs differ only in the one their main() passes.
#include <QString>

namespace editions {

struct Edition {
    QString version;              // "1.0"
    bool layoutFile = true;       // size.ini is read, created and written
    bool splitPanels = true;      // movable split panels in the fertilizer reference and calculator
    bool strengthLabels = false;  // the strength shown by two large labels instead of a caption
    bool sortSavedNames = false;  // a header click sorts the saved-solution names
    bool converter = true;        // the concentration converter and its button
    bool secondCompositionNavigator = false;
    bool doseSolver = false;      // "Подбор доз...": doses computed from the crop's targets
    bool stockSolutions = false;  // "Маточные растворы...": A/B concentrates, EC, printed recipe

    QString mainCaption() const { return QStringLiteral("Velmora v") + version; }

    static const Edition& v2_0();
    static const Edition& v1_0();
    static const Edition& v0_9();
    static const Edition& v0_8();
    static const Edition& v0_7();
};

inline const Edition& Edition::v1_0() {
    static const Edition e{QStringLiteral("1.0")};
    return e;
}

inline const Edition& Edition::v2_0() {
    static const Edition e = [] {
        Edition x = v1_0();
        x.version = QStringLiteral("2.0");
        x.doseSolver = true;
        x.stockSolutions = true;
        return x;
    }();
    return e;
}

inline const Edition& Edition::v0_9() {
    static const Edition e = [] {
        Edition x = v1_0();
        x.version = QStringLiteral("0.9");
        x.layoutFile = false;
        return x;
    }();
    return e;
}

inline const Edition& Edition::v0_8() {
    static const Edition e = [] {
        Edition x = v0_9();
        x.version = QStringLiteral("0.8");
        x.splitPanels = false;
        x.strengthLabels = true;
        x.sortSavedNames = true;
        return x;
    }();
    return e;
}

inline const Edition& Edition::v0_7() {
    static const Edition e = [] {
        Edition x = v0_8();
        x.version = QStringLiteral("0.7");
        x.converter = false;
        x.secondCompositionNavigator = true;
        return x;
    }();
    return e;
}

}  // namespace editions
