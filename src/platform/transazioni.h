#pragma once
// The transaction operations of the utility object UtilGlob: begin, commit
// and roll back on a connection of the connection manager (by default the
// company connection, mainPakrel::ggConnessione / mainPakrel::gsNomeConn).
// Transactions nest: an inner begin is a savepoint, its commit keeps the work
// for the outer level, its rollback undoes only the inner work. A failure
// raises ErroreDb; a commit without a begin raises 3034, a rollback without
// a begin does nothing.
//
// The program's own code begins and ends transactions through
// utilprg::InizioTrans / FineTrans / AnnullaTrans (runtime/utilprg_trans.h),
// or better through the scope guard utilprg::GuardiaTrans there.

#include <QString>

class GestConn;

namespace UtilGlob {

// indice: the workspace (always 0); flag: passed by every caller as True and
// without effect here.
void TransInizia(int indice = 0, bool flag = true, GestConn* gestConn = nullptr,
                 const QString& nomeConn = QString());
void TransConferma(int indice = 0, bool flag = true, GestConn* gestConn = nullptr,
                   const QString& nomeConn = QString());
void TransAnnulla(int indice = 0, bool flag = true, GestConn* gestConn = nullptr,
                  const QString& nomeConn = QString());

} // namespace UtilGlob
