#pragma once

#include <QString>

// The captions of the sheet's winner and closing buttons. The sheet tells
// what another user did meanwhile by comparing them, so they are these
// texts in every language.
namespace sheet::caption {

inline const QString ObterVencedor = QStringLiteral("&Obter Vencedor");
inline const QString LimparVencedor = QStringLiteral("Limpar Venced&or");
inline const QString FecharCompra = QStringLiteral("&Fechar Compra");
inline const QString ReabrirCompra = QStringLiteral("&Reabrir Compra");

} // namespace sheet::caption
