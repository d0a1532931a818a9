#pragma once
// Every transaction of the program is begun, committed and rolled back here.
//
// The three procedures take the arguments every caller passes (workspace 0,
// True, no manager object, use-global True, empty connection name = the
// company connection) and may be called with none. On a server connection
// (connection parameter "<connection>:DbTipoSql" True) the begin also states
// the isolation level READ COMMITTED, and the end restores it as the
// session's level; errors of those statements are ignored.
//
// READ COMMITTED, not READ UNCOMMITTED: rows other terminals have not
// committed must never drive stock commitments or document locks.
//
// GuardiaTrans is the way to use them: it begins in its constructor and rolls
// back in its destructor unless Conferma() was called, so that every early
// return and every exception leaves no transaction open:
//
//     utilprg::GuardiaTrans trans;          // InizioTrans
//     ... statements ...
//     trans.Conferma();                     // FineTrans

#include <QString>

class GestConn;

namespace utilprg {

void InizioTrans(int indice = 0, bool flag = true, GestConn* gestConn = nullptr, bool usaGlobale = true,
                 const QString& nomeConn = QString());
void FineTrans(int indice = 0, bool flag = true, GestConn* gestConn = nullptr, bool usaGlobale = true,
               const QString& nomeConn = QString());
void AnnullaTrans(int indice = 0, bool flag = true, GestConn* gestConn = nullptr, bool usaGlobale = true,
                  const QString& nomeConn = QString());

class GuardiaTrans {
public:
    // The company connection, or the connection given.
    explicit GuardiaTrans(GestConn* gestConn = nullptr, const QString& nomeConn = QString());
    ~GuardiaTrans(); // rolls back when neither Conferma nor Annulla ran; never throws
    GuardiaTrans(const GuardiaTrans&) = delete;
    GuardiaTrans& operator=(const GuardiaTrans&) = delete;

    void Conferma(); // FineTrans; a failing commit raises, and the destructor rolls back
    void Annulla();  // AnnullaTrans now
    bool Aperta() const { return m_aperta; }

private:
    GestConn* m_gestConn;
    QString m_nomeConn;
    bool m_aperta = false;
};

} // namespace utilprg
