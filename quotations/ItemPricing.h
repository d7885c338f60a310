#pragma once

// The quotation spreadsheet's pricing rules, free of windows and of the
// database: an item's tax and total, the lowest total of a material and
// each participant's percentage above it, a quote's total from its items,
// freight, discount and surcharge, and the small translations between what
// the sheet shows and what the quotation tables store.

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace pricing {

// Tax, discount and surcharge types as the sheet shows them.
inline const QString Percent = QStringLiteral("%");
inline const QString Amount = QStringLiteral("$");

// An item type the sheet takes: none, "%" or "$".
bool isValidTaxType(const QVariant &shown);
// Tipo imposto inválido. Os valores permitidos são "%" e "$" !
QString taxTypeError();
// As stored: 'P' for "%", 'V' for anything else (an empty type too).
QString storedTaxType(const QVariant &shown);
// As the sheet shows a stored quote row's type: "%" for 'P', "$" for
// anything else (none too).
QString shownTaxType(const QVariant &stored);

// One participant's quote of one material as the sheet edits it.
struct Item {
    double quantity = 0;  // offered (QUANTIDADE_COMPRA)
    double unitPrice = 0; // VALOR_UNITARIO
    double icms = 0;      // PERCENTUAL_ICMS
    double ipi = 0;       // VALOR_IMPOSTO
    double icmsSt = 0;    // VALOR_ICMS_ST, an amount
    double discount = 0;  // VALOR_DESCONTO, an amount
    double surcharge = 0; // VALOR_ACRESCIMO, an amount
    QString taxType;      // "%": ICMS and IPI are percentages of the goods; else amounts
};

// q × p × (i + t) / 100 for "%", i + t otherwise.
double tax(const Item &item);
// q × p + tax + ST − discount + surcharge, unrounded.
double itemTotal(const Item &item);
// The item total as the sheet stores it: rounded to cents. Every writer of
// a quote row's VALOR_TOTAL takes it from here, so the sheet and the row
// agree.
double storedItemTotal(const Item &item);

// The value rounded half away from zero to `scale` decimals, as decimal
// text in the C locale without trailing zeros ("328.75", "75"): what a
// column of that scale stores. The double's own noise goes first (the
// value is read to the 15 significant digits a double holds), so that
// 328.74800000000005 is 328.748 and rounds to 328.75.
QString decimalText(double value, int scale);
// The same value as a number.
double rounded(double value, int scale);
// The scale amounts are stored to when their column does not tell: cents.
inline constexpr int AmountScale = 2;

// The least of the totals that are not 0; none when all are 0.
std::optional<double> leastNonZero(const QList<double> &totals);

// How far a converted total v stands from the material's lowest m, in
// percent: null when v is 0 (no price), 0 at the lowest, (v − m) × 100 / m
// above it, (100 − v × 100 / m) × (−1) below it.
QVariant percentAboveLeast(double v, double m);

// A quote's commercial terms over its stored item totals.
struct Quote {
    double items = 0;
    double freight = 0;
    double discount = 0;
    QString discountType; // as shown: "%" a percentage of the items, else an amount
    double surcharge = 0;
    QString surchargeType;
};
// freight + items + surcharge − discount, unrounded; a 0 discount or
// surcharge counts nothing, whatever its type.
double quoteTotal(const Quote &quote);
// As stored: 'P' when the shown type begins with "%", else 'V'.
QString storedAdjustmentType(const QString &shown);

// Who pays the freight: item 0 "Emitente" 'C', 1 "Destinatário" 'F', 2
// "A Retirar" 'R'; -1 for none chosen.
QString freightCode(int item);
int freightItem(const QVariant &code);
// The freight value is typed only for "Destinatário" (or none chosen), on
// an open quote.
bool freightValueEditable(int item, bool quoteOpen);
// "Emitente" and "A Retirar" carry no freight value.
bool freightClearsValue(int item);

// The send format of the format list's item: 'I' print, 'E' e-mail, 'W'
// web (any other item).
QString sendFormat(int item);

// The discount a payment term imposes as it is chosen: its own, as a
// percentage, when the term differs from the one the box held on entering
// and carries one. Leaving the box on the same term keeps what was typed.
std::optional<double> imposedDiscount(const QVariant &term, const QVariant &termOnEntering,
                                      double termDiscount);

// A quote header being closed (ENCERRADA 1, changed in this edit) whose
// validity date is set and before today is refused; today passes.
bool validityRefused(bool changed, int closed, const QDate &validUntil, const QDate &today);

} // namespace pricing
