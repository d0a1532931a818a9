#pragma once
// The menu link: holds the menu client with its events and hands every
// command of the menu program to the program's dispatcher.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

class MenuClient;

class scMenuComandiClie : public QObject {
    Q_OBJECT
public:
    // Creates a new menu client and holds it with its events.
    explicit scMenuComandiClie(QObject* parent = nullptr);
    ~scMenuComandiClie() override;

    MenuClient* ogMenuClient() const { return mgMenuClient.data(); }
    // Holds another menu client (with its events); the link takes it over.
    void setOgMenuClient(MenuClient* pgMenuClient);

    // The last command received, for other users of the link.
    QString UltCom() const { return msUltCom; }
    void setUltCom(const QString& psUltCom) { msUltCom = psUltCom; }
    QString UltParam() const { return msUltParam; }
    void setUltParam(const QString& psUltParam) { msUltParam = psUltParam; }
    QVariant UltParamVar() const { return mvUltParam; }
    void setUltParamVar(const QVariant& pvUltParam) { mvUltParam = pvUltParam; }

public slots:
    // Handler of the menu client's event EseguiComando.
    void mgMenuClient_EseguiComando(const QString& psIdMenu, const QString& psKeySec, const QString& psCom,
                                    const QVariant& pvParam, QVariant& pvRitComando);

private:
    void collega(MenuClient* client);

    QPointer<MenuClient> mgMenuClient;
    QString msUltCom;
    QString msUltParam;
    QVariant mvUltParam;
};
