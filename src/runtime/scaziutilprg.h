#pragma once
// The look-up library link: holds the one library object of the process and
// answers its events (back to the menu, decoding preparation, the keys of a
// program launched through the library).

#include "platform/aziaiutodecod.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>


class scAziUtilPrg : public QObject {
    Q_OBJECT
public:
    // The link of the process, created (with the library object) on first use.
    static scAziUtilPrg* istanza();

    scAziUtilPrg();
    ~scAziUtilPrg() override; // releases the library object

    AziAiutoDecod* ogAziAiuti() const { return mgAziAiuti.data(); }
    void setOgAziAiuti(AziAiutoDecod* oggetto);
    AziAiutoDecod* ogAziAiuto() const { return ogAziAiuti(); }

public slots:
    void ClsMainMenuFrm();
    void ClsPrepDecod(const QString& psId, const QString& psKeyBase, const QString& psCampo, QVariant& pvValore,
                      QVariant& pvSoloDecod, QVariant& pvSqlNoFiltro, QVariant& pvRitorno);
    void LanciaKeyPrim(const QString& psLanciaKeyPrim);
    void LanciaKeySec(const QString& psLanciaKeySec);

private:
    void collega();
    QPointer<AziAiutoDecod> mgAziAiuti;
};
