#pragma once

// SQL text shared by the search and filter dialogs: the text form of a
// column, the search condition, whose value always travels as a bound
// parameter, and the rewrites of the dialogs' statements. Marker lines,
// quoting and keyword searches are plat::sqltext's.

#include "data/FieldType.h"
#include "data/SqlText.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace plat {
class Query;
}

// The parameter that carries the typed search text.
inline const QString ParametroPesquisa = QStringLiteral("PALAVRA_PESQUISA");

// The kinds of column whose values are read as numbers or as dates.
bool TipoNumerico(plat::FieldType Tipo);
bool TipoData(plat::FieldType Tipo);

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
// (a name of the result's own columns), and the value to bind. "Idêntico"
// with a comparison ("=", "<" ... "<>") on a column that is not text
// compares in the column's own type: the typed value is read as a number
// or a date (ValorDigitado) and bound as one. Every other search compares
// the column's text form with the text.
struct CondicaoPesquisa {
    QString Linha;
    QVariant Valor; // null for a blank text
    plat::FieldType Tipo = plat::FieldType::String;
};
CondicaoPesquisa MontaCondicaoPesquisa(const QString &Campo, plat::FieldType Tipo,
                                       const QString &Operador, FormaComparacao Forma,
                                       const QString &Texto);

// Binds the search value with its type: a blank text is null, as the
// original database read an empty text.
void LigaValorPesquisa(plat::Query &Query, const CondicaoPesquisa &Condicao);

// A number as typed, with a decimal comma ("12,5") or point ("12.5"), as
// the decimal text the server reads ("12.5"); empty when it is no number.
QString NumeroDigitado(const QString &Texto);

// A typed value for a column of the given type: a number (NumeroDigitado)
// or a date (DataDigitada), null for a blank text. Throws plat::Error with
// "Valor Inválido!" or "Data Inválida!" when the text is neither.
QVariant ValorDigitado(const QString &Texto, plat::FieldType Tipo);

// The search of the wrapping dialogs: the section from the WHERE marker
// line to the ORDER BY marker line replaced by the WHERE marker and Linha
// (a statement without the WHERE marker gets it before the ORDER BY marker,
// or at its end). The order and everything after it stay.
QStringList ComCondicaoPesquisa(const QStringList &Linhas, const QString &Linha);

// The title sort of the wrapping dialogs: from the ORDER BY marker line to
// the end replaced by the marker and "ORDER BY " + Campo (quoted here).
QStringList OrdenadaPorCampo(const QStringList &Linhas, const QString &Campo);

// The toggled title sort of the older look-up (OrdenaGridPorTitulo): the
// statement cut at its first "where" and first "order by" (anywhere in its
// code, subqueries included), its condition kept, and sorted by the field
// (quoted here): ascending, descending after an ascending sort by it; no
// ORDER BY when the old order was exactly the quoted field.
QString OrdenadaPorTitulo(const QString &Sql, const QString &Campo);

// The statements of the free filter: the list's statement wrapped, the
// condition (already parenthesised, or empty) and the order clause (or
// empty). Teste returns no row; Comando is the filter itself.
struct ComandoFiltro {
    QString Teste;
    QString Comando;
};
// The sections of a statement that the criteria filter rewrites: the text
// before its WHERE marker line (all of it without one, less the order), and
// its ORDER BY marker line with every line after it. The filter's lines go
// between the two.
struct SecoesFiltro {
    QStringList Inicio;
    QStringList Ordem;
};
SecoesFiltro SeparaSecoes(const QStringList &Linhas);

// The order clause of the free filter for its chosen entries (a field name,
// or a field name followed by " desc"): "/* Clausula ORDER BY */ order by "
// and the quoted names; empty without entries.
QString ClausulaOrdemFiltro(const QStringList &Entradas);
ComandoFiltro MontaComandoFiltro(const QString &SqlPrincipal, const QString &Condicao,
                                 const QString &ClausulaOrdem);

// A text as a string literal: between single quotes, inner quotes doubled.
QString TextoLiteral(const QString &Texto);

// A list as comma text: items joined by commas, an item holding a blank,
// a comma or a double quote written in double quotes (inner ones doubled).
QString ParaCommaText(const QStringList &Itens);
// The items of a comma text; blanks outside quotes also separate items.
QStringList DeCommaText(const QString &Texto);

// A date typed as day/month/year; an invalid QDate when it is none.
QDate DataDigitada(const QString &Texto);
