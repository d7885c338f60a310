#pragma once

#include <QString>

// The captions of the sheet's winner and closing buttons. The sheet tells
// what another user did meanwhile by comparing them, so they are these
// texts in every language.
namespace sheet::caption {

inline const QString GetWinner = QStringLiteral("&Obter Vencedor");
inline const QString ClearWinner = QStringLiteral("Limpar Venced&or");
inline const QString ClosePurchase = QStringLiteral("&Fechar Compra");
inline const QString ReopenPurchase = QStringLiteral("&Reabrir Compra");

} // namespace sheet::caption
