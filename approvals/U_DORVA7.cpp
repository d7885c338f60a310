/*
 * Runs the library's shared routines on the library's own connection, failing while the library
 * object does not exist. Sequence reads turn the server's "no such sequence" errors into one named
 * message. Permission checks ask DORVA.PERMISSAO_EMPRESA and abort silently after a warning.
 * inTransaction rolls back on any error, then runs the caller's clean-up before raising the error
 * again.
 */
#include "U_DORVA7.h"

#include "U_DORVA.h"
#include "U_Global_Library.h"
#include "app/Error.h"
#include "data/Database.h"
#include "data/DatabaseError.h"
#include "data/Transaction.h"
#include "windows/MessageBox.h"

namespace U_DORVA7 {

namespace {
plat::Database *connection() {
    // Global_Library is null before the library starts and after it is destroyed, so every routine
    // here fails then.
    if (!Global_Library)
        throw plat::Error(QStringLiteral("The library's connection does not exist"));
    return Global_Library->DBXConnection;
}

// The server's ways of saying that no such sequence exists: an unknown
// relation, a relation that is no sequence, a name that is no name.
bool missingSequence(const QString &sqlState) {
    // Standard SQLSTATEs: undefined table, wrong object type, invalid name, invalid schema name.
    return sqlState == QLatin1String("42P01") || sqlState == QLatin1String("42809") ||
           sqlState == QLatin1String("42602") || sqlState == QLatin1String("3F000");
}
} // namespace

QString UsuarioBanco() {
    return ::UsuarioBanco(connection());
}

QVariant EmpresaAtual() {
    return ::EmpresaAtual(connection());
}

double ProximoSequencial(const QString &Sequencia) {
    try {
        return readNextSequence(Sequencia, connection());
    } catch (const plat::DatabaseError &e) {
        // Any other database error, such as a permission failure, passes through unchanged.
        if (!missingSequence(e.sqlState()))
            throw;
        // For example, " SEQ_X " gives "Sequence SEQ_X não existe!".
        throw plat::Error(QStringLiteral("Sequence ") + Sequencia.trimmed() +
                          QStringLiteral(" não existe!"));
    }
}

QDateTime DataHoraServidor() {
    return ::DataHoraServidor(connection());
}

bool RegistroAlterado(const plat::Query *DataSet) {
    return ::RegistroAlterado(DataSet);
}

bool mayUseCompany(const QVariant &company) {
    // Only a result of exactly 1 grants access; a null converts to 0 and denies it.
    return connection()
               ->selectValue(QStringLiteral("SELECT DORVA.PERMISSAO_EMPRESA(CAST(:codigo_empresa "
                                            "AS NUMERIC)) FROM DUAL"),
                             {{QStringLiteral("codigo_empresa"), company}})
               .toDouble() == 1;
}

void requireCompanyPermission(const QVariant &company) {
    if (mayUseCompany(company))
        return;
    plat::showWarning(QStringLiteral("Usuário não tem Permissão para esta Empresa! - Verifique!"));
    plat::abort();
}

void inTransaction(const std::function<void()> &work, const std::function<void()> &onFailure) {
    plat::TransactionScope transaction(*connection(), plat::TransactionPolicy::JoinAndCommit);
    try {
        work();
        transaction.commit();
    } catch (...) {
        // The first error is the one to report.
        transaction.rollback();
        // Errors from onFailure are swallowed, so the error raised again is the first one.
        try {
            if (onFailure)
                onFailure();
        } catch (...) {
        }
        throw;
    }
}

} // namespace U_DORVA7
