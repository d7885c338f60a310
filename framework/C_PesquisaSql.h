#pragma once

// SQL text shared by the search and filter dialogs: the marker lines, the
// quoting of field names, the text form of a column and the search
// condition, whose value always travels as a bound parameter.

#include "data/FieldType.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace plat {
class Query;
}

inline const QString MarcadorWhere = QStringLiteral("/* Clausula WHERE */");
inline const QString MarcadorOrderBy = QStringLiteral("/* Clausula ORDER BY */");

// The parameter that carries the typed search text.
inline const QString ParametroPesquisa = QStringLiteral("PALAVRA_PESQUISA");

// A field name as a quoted identifier: "NOME", embedded quotes doubled.
QString CampoEntreAspas(const QString &Nome);

// The index of the last line containing Texto; -1 when none does.
int UltimaLinhaCom(const QStringList &Linhas, const QString &Texto);

// The column as text, for searches that compare what the user sees: text
// columns as they are, dates in the session's day/month/year form, other
// columns cast to text.
QString ColunaComoTexto(const QString &Campo, plat::FieldType Tipo);

// The comparison forms of the search panels.
enum class FormaComparacao { Maiusculas, Minusculas, Identico };

// The comparison of a search operator with a bound value.
struct PredicadoPesquisa {
    QString Texto; // "LIKE :PALAVRA_PESQUISA", "= :PALAVRA_PESQUISA" ...
    QString Valor; // the value bound to ParametroPesquisa
};

// "Contendo", "Iniciado", "Finalizado" as LIKE patterns, "=", "<", "<=",
// ">", ">=", "<>" as comparisons; the value is trimmed. Any other operator
// is refused.
PredicadoPesquisa MontaPredicado(const QString &Operador, const QString &Valor);

// The search line "WHERE <column form> <predicate>" on the column Campo
// (a name of the result's own columns), and the value to bind.
struct CondicaoPesquisa {
    QString Linha;
    QString Valor;
};
CondicaoPesquisa MontaCondicaoPesquisa(const QString &Campo, plat::FieldType Tipo,
                                       const QString &Operador, FormaComparacao Forma,
                                       const QString &Texto);

// Binds the search value: a blank value is null, as the original database
// read an empty text.
void LigaValorPesquisa(plat::Query &Query, const QString &Valor);

// The position of the first occurrence of the keyword (case-insensitive,
// as a whole word; a blank in the keyword matches any run of blanks) that
// lies outside comments, string literals and quoted identifiers; -1 when
// none. Length receives the length of the text matched.
int PosicaoForaDeTextos(const QString &Sql, const QString &Palavra, int *Comprimento = nullptr);

// A text as a string literal: between single quotes, inner quotes doubled.
QString TextoLiteral(const QString &Texto);

// A list as comma text: items joined by commas, an item holding a blank,
// a comma or a double quote written in double quotes (inner ones doubled).
QString ParaCommaText(const QStringList &Itens);
// The items of a comma text; blanks outside quotes also separate items.
QStringList DeCommaText(const QString &Texto);

// A date typed as day/month/year; an invalid QDate when it is none.
QDate DataDigitada(const QString &Texto);
