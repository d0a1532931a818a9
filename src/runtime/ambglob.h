#pragma once
// The suite's application-wide object, handed to the look-up library and
// the page frameworks: whether the program is active and where its
// configuration comes from (the menu client). Created on first use.

#include "platform/menuclient.h"

#include <QObject>
#include <QPointer>

class AmbGlob : public QObject {
    Q_OBJECT
public:
    static AmbGlob* istanza()
    {
        static QPointer<AmbGlob> unico;
        if (!unico)
            unico = new AmbGlob();
        return unico.data();
    }

    bool obAttivo = false;
    MenuClient* ogConfig = nullptr;

private:
    AmbGlob() = default;
};
