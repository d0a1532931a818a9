/*
 * Wraps the UtilGlob transaction steps. InizioTrans, FineTrans and AnnullaTrans all go through
 * trans(), which picks the connection manager and connection name and runs the begin, commit or
 * rollback. On connections whose DbTipoSql parameter is true, it then sets the isolation level to
 * READ COMMITTED. GuardiaTrans begins a transaction on construction and rolls it back in its
 * destructor unless Conferma or Annulla has already ended it.
 */
#include "runtime/utilprg_trans.h"

#include "platform/erroredb.h"
#include "platform/gestconn.h"
#include "platform/transazioni.h"
#include "runtime/stato.h"

namespace {

enum class Fase { Inizio, Fine, Annullo };

void trans(Fase fase, int indice, bool flag, GestConn* gestConn, bool usaGlobale, const QString& nomeConn)
{
    // The global manager is used when asked for or when none is passed; an empty name means the
    // global connection name.
    GestConn* gc = usaGlobale || !gestConn ? mainPakrel::ggConnessione : gestConn;
    const QString nome = nomeConn.isEmpty() ? mainPakrel::gsNomeConn : nomeConn;
    switch (fase) {
    case Fase::Inizio:
        UtilGlob::TransInizia(indice, flag, gc, nome);
        break;
    case Fase::Fine:
        UtilGlob::TransConferma(indice, flag, gc, nome);
        break;
    case Fase::Annullo:
        UtilGlob::TransAnnulla(indice, flag, gc, nome);
        break;
    }
    // The isolation level of a server connection: errors here leave the
    // transaction at the server's current level and reach nobody.
    try {
        // Only connections flagged in their DbTipoSql parameter get the isolation statements, e.g.
        // name "Azi" reads parameter "Azi:DbTipoSql".
        if (!gc || !gc->LeggiPar(nome + QStringLiteral(":DbTipoSql")).toBool())
            return;
        if (fase == Fase::Inizio) {
            // After a begin the statement runs only when LivelloTrans reports 1; after a commit or
            // rollback only when it reports 0.
            if (gc->LivelloTrans(nome) == 1)
                gc->EseguiSql(nome, QStringLiteral("SET TRANSACTION ISOLATION LEVEL READ COMMITTED"), GestConn::PassThrough);
        } else if (gc->LivelloTrans(nome) == 0) {
            gc->EseguiSql(nome, QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION ISOLATION LEVEL READ COMMITTED"),
                          GestConn::PassThrough);
        }
    } catch (const ErroreDb&) {
    }
}

} // namespace

namespace utilprg {

void InizioTrans(int indice, bool flag, GestConn* gestConn, bool usaGlobale, const QString& nomeConn)
{
    trans(Fase::Inizio, indice, flag, gestConn, usaGlobale, nomeConn);
}

void FineTrans(int indice, bool flag, GestConn* gestConn, bool usaGlobale, const QString& nomeConn)
{
    trans(Fase::Fine, indice, flag, gestConn, usaGlobale, nomeConn);
}

void AnnullaTrans(int indice, bool flag, GestConn* gestConn, bool usaGlobale, const QString& nomeConn)
{
    trans(Fase::Annullo, indice, flag, gestConn, usaGlobale, nomeConn);
}

GuardiaTrans::GuardiaTrans(GestConn* gestConn, const QString& nomeConn)
    : m_gestConn(gestConn)
    , m_nomeConn(nomeConn)
{
    // A null manager makes every step use the global manager.
    InizioTrans(0, true, m_gestConn, m_gestConn == nullptr, m_nomeConn);
    m_aperta = true;
}

GuardiaTrans::~GuardiaTrans()
{
    if (!m_aperta)
        return;
    try {
        AnnullaTrans(0, true, m_gestConn, m_gestConn == nullptr, m_nomeConn);
    } catch (...) {
        // A destructor must not throw; the server drops the transaction with
        // the connection anyway.
    }
}

void GuardiaTrans::Conferma()
{
    if (!m_aperta)
        return;
    // m_aperta is cleared only after a successful commit, so a commit that throws leaves the
    // rollback to the destructor.
    FineTrans(0, true, m_gestConn, m_gestConn == nullptr, m_nomeConn);
    m_aperta = false;
}

void GuardiaTrans::Annulla()
{
    if (!m_aperta)
        return;
    // m_aperta is cleared before the rollback, so a rollback that throws is not tried again by the
    // destructor.
    m_aperta = false;
    AnnullaTrans(0, true, m_gestConn, m_gestConn == nullptr, m_nomeConn);
}

} // namespace utilprg
