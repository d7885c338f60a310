#include "DatabaseError.h"

#include <QStringList>

namespace plat {

QString DatabaseError::userMessage() const {
    return connectionLost() ? connectionLostText() : message();
}

QString connectionLostText(int language) {
    static const QStringList texts{
        QStringLiteral("A conexão com o banco de dados foi perdida: a operação não foi concluída. "
                       "Os dados digitados continuam na janela; para continuar, entre novamente "
                       "no sistema."),
        QStringLiteral("Se perdió la conexión con la base de datos: la operación no se completó. "
                       "Los datos digitados siguen en la ventana; para continuar, ingrese "
                       "nuevamente al sistema."),
        QStringLiteral("The connection to the database was lost: the operation was not completed. "
                       "What you typed is still in the window; to go on, sign in to the system "
                       "again."),
    };
    return texts.value(language - 1, texts.first());
}

bool isConnectionLost(const std::exception &e) {
    auto *error = dynamic_cast<const Error *>(&e);
    return error && error->connectionLost();
}

void rethrowIfConnectionLost(const std::exception &e) {
    if (isConnectionLost(e))
        throw;
}

} // namespace plat
