/*
 * Turns errors reported by the database into text for the user and sorts them by SQLSTATE.
 * userMessage prefers fixed wording for a lost connection or a held row, then the server's primary
 * text, then the full message. The free functions take any std::exception and test it with
 * dynamic_cast, so a catch site can classify what it caught without knowing its type.
 */
#include "DatabaseError.h"

#include "lang/SessionLanguage.h"

#include <QStringList>

namespace plat {

QString DatabaseError::userMessage() const {
    if (connectionLost())
        return connectionLostText();
    if (isRowLocked(*this))
        return rowLockedText();
    return primary().isEmpty() ? message() : primary();
}

// Prefix tests cover whole classes, so any code beginning "40" or "53" counts; the other two codes
// must match exactly.
bool DatabaseError::isTransient() const {
    const QString &state = sqlState();
    return state.startsWith(QLatin1String("40")) || state.startsWith(QLatin1String("53")) ||
           state == QLatin1String("55P03") || state == QLatin1String("57014");
}

QString connectionLostText(int language) {
    // Built once, in the order Portuguese, Spanish, English; languageIndex chooses the entry.
    static const QStringList texts{
        QStringLiteral("A conexão com o banco de dados foi perdida: a operação não foi concluída e "
                       "o que foi digitado não foi gravado. Para continuar, entre novamente no "
                       "sistema."),
        QStringLiteral("Se perdió la conexión con la base de datos: la operación no se completó y "
                       "lo digitado no se grabó. Para continuar, ingrese nuevamente al sistema."),
        QStringLiteral("The connection to the database was lost: the operation was not completed "
                       "and what was typed was not saved. To go on, sign in to the system again."),
    };
    return texts[languageIndex(language)];
}

QString rowLockedText(int language) {
    static const QStringList texts{
        QStringLiteral("O registro está bloqueado por outro usuário, que o está alterando: a "
                       "operação não foi concluída. Os dados digitados continuam na janela; tente "
                       "novamente em instantes."),
        QStringLiteral("El registro está bloqueado por otro usuario, que lo está modificando: la "
                       "operación no se completó. Los datos digitados siguen en la ventana; "
                       "intente nuevamente en unos instantes."),
        QStringLiteral("The record is locked by another user, who is changing it: the operation "
                       "was not completed. What you typed is still in the window; try again in a "
                       "moment."),
    };
    return texts[languageIndex(language)];
}

bool isRowLocked(const std::exception &e) {
    auto *error = dynamic_cast<const DatabaseError *>(&e);
    // Any other exception type, or any other SQLSTATE, gives false.
    return error && error->sqlState() == QLatin1String("55P03");
}

bool isConnectionLost(const std::exception &e) {
    // Casts to the base Error, so every Error whose connectionLost() is true counts, not only a
    // DatabaseError.
    auto *error = dynamic_cast<const Error *>(&e);
    return error && error->connectionLost();
}

// The bare throw rethrows the exception being handled, not e itself. Call it only inside a catch
// block; with no active exception, the program terminates.
void rethrowIfConnectionLost(const std::exception &e) {
    if (isConnectionLost(e))
        throw;
}

} // namespace plat
