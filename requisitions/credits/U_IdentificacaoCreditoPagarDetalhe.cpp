/*
 * Identifies one supplier credit against payable titles. The credit's fields show the list form's
 * current Q_Credito row, Q_Titulo lists the payments linked to that credit through
 * credito_pagar_identificado, and Q_Total sums their net value. A title named in the search box
 * becomes a new cached Q_Titulo row: Q_TituloAfterInsert proposes its amounts from the title's
 * figures and the company's finance parameters, and Q_TituloBeforePost locks the title and checks
 * its open value and accounts before the payment dialog saves it. After each write-off, change or
 * deletion, AtualizaTotal sets the credit's pending value and AtualizaDataIdentificacao stamps or
 * clears its identification date. FormClose keeps the form open while the payments exceed the
 * credit.
 */
#include "U_IdentificacaoCreditoPagarDetalhe.h"

#include "C_PesquisaGlobal2.h"
#include "U_DORVA.h"
#include "U_IdentificacaoCreditoPagar.h"
#include "U_IdentificacaoCreditoPagarDetalheTitulo.h"
#include "app/Application.h"
#include "app/Error.h"
#include "data/Database.h"
#include "data/Query.h"
#include "data/UpdateSQL.h"
#include "dbcontrols/DBText.h"
#include "dbcontrols/DataSource.h"
#include "dbcontrols/FieldDataLink.h"
#include "dialect/Dialect.h"
#include "format/DisplayFormat.h"
#include "grids/DBGrid.h"
#include "grids/GridColumn.h"
#include "lang/Translator.h"
#include "windows/Button.h"
#include "windows/Glyphs.h"
#include "windows/LayoutBuilder.h"
#include "windows/MenuItem.h"
#include "windows/MessageBox.h"
#include "windows/PopupMenu.h"
#include "windows/ToolButton.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <cmath>

namespace {

// One format serves the grid columns, the amount texts and the messages. AtualizaDataIdentificacao
// also compares the total with the credit value through it, so changing the decimals changes when
// a credit counts as fully identified.
const QString IdentificationAmountFormat = QStringLiteral(",0.00");

// The third argument of PKG_TITULO_PAGAR.VALOR_ABERTO, from DORVA.CONFIG_DORVA c.
const QString InOwnCurrency =
    QStringLiteral("CASE WHEN c.moeda_estrangeira1 IS NULL THEN 1 ELSE 0 END");

// A title as the refusals name it: its species, number and key.
QString titleName(const QVariant &key, const QString &species, const QString &number) {
    // The key arrives as a number and passes through qint64, so it prints without decimals. For
    // example, key 1234.0 with species "NF" and number "55" gives "NF-55 (chave 1234)". A null key
    // prints as 0.
    return QStringLiteral("%1-%2 (chave %3)")
        .arg(species, number, QString::number(qint64(key.toDouble())));
}

// Shared by Q_TituloAfterInsert, when a title is proposed, and by checkOpenValue, when it is
// saved, so both refusals read the same.
QString nothingOpen(const QString &title) {
    return QStringLiteral("O título %1 não tem valor em aberto!").arg(title);
}

// Null counts as zero, so sums and comparisons never see a null. A credit with no payments gets a
// null SUM from Q_Total, which reads here as 0.
double amountOf(const plat::Field &field) {
    return field.isNull() ? 0.0 : field.asFloat();
}

// A field shown with the amounts' format; nullAsZero: a null shows 0,00
// (a sum over no rows).
void showAsAmount(plat::DBText *text, bool nullAsZero = false) {
    // Replaces the data link's own display. When the link has no field (no data source, or a
    // closed data set), the text is blank. A null value is blank too unless nullAsZero is set.
    text->dataLink().showField = [text, nullAsZero](plat::Field *f) {
        text->setText(
            f && (nullAsZero || !f->isNull())
                ? plat::DisplayFormat::formatNumber(amountOf(*f), IdentificationAmountFormat)
                : QString());
    };
}

// A null field becomes an empty QVariant, which is bound as a null parameter or value. A null
// credit id therefore opens Q_Titulo and Q_Total with no rows.
QVariant paramValue(const plat::Field &field) {
    return field.isNull() ? QVariant() : field.value();
}

// A write-off under way: the payment dialog's mode, and a new payment to
// link to the credit until the write-off ends.
struct WriteOffUnderWay {
    TF_IdentificacaoCreditoPagarDetalheTitulo &dialog;
    WriteOffUnderWay(TF_IdentificacaoCreditoPagarDetalheTitulo &d, int tag) : dialog(d) {
        d.Tag = tag;
        d.newPayment = true;
    }
    ~WriteOffUnderWay() { dialog.newPayment = false; }
};

} // namespace

// CreditList is the parent when that is the list form, and otherwise the global list form, which
// may itself be null. credit() and buildControls cope with a null list.
TF_IdentificacaoCreditoPagarDetalhe::TF_IdentificacaoCreditoPagarDetalhe(QWidget *parent)
    : TF_DetailGrid2(parent) {
    setObjectName(QStringLiteral("F_IdentificacaoCreditoPagarDetalhe"));
    setWindowTitle(QStringLiteral("Detalhes Crédito Fornecedor"));
    CreditList = qobject_cast<TF_IdentificacaoCreditoPagar *>(parent);
    if (!CreditList)
        CreditList = F_IdentificacaoCreditoPagar;

    // Payments come only from the search box and the payment dialog, so the base form's new, save
    // and add actions are both hidden and disabled.
    B_Novo->hide();
    B_Novo->setEnabled(false);
    B_Grava->hide();
    B_Grava->setEnabled(false);
    Novo1->setVisible(false);
    Novo1->setEnabled(false);
    Grava1->setVisible(false);
    Grava1->setEnabled(false);
    Adiciona1->setVisible(false);
    Adiciona1->setEnabled(false);

    // The data sets come first because the controls bind to Q_Titulo and DS_Total. The translator
    // comes last because it finds the controls by the object names buildControls gives them.
    buildDataSets();
    buildControls();
    buildTranslator();
}

TF_IdentificacaoCreditoPagarDetalhe::~TF_IdentificacaoCreditoPagarDetalhe() = default;

// The same named parameter appears twice, so one bound value covers both tests. With alias "c" and
// param "codigo_empresa", an account matches when its company is the credit's company, or the
// company that has the credit's company as a filial.
QString TF_IdentificacaoCreditoPagarDetalhe::accountCompanyCondition(const QString &alias,
                                                                     const QString &param) {
    // A branch works with its parent company's accounts.
    return QStringLiteral("(%1.codigo_empresa = CAST(:%2 AS NUMERIC) OR %1.codigo_empresa IN "
                          "(SELECT f.codigo_empresa FROM dorva_fis.filial f "
                          "WHERE f.codigo_empresa_filial = CAST(:%2 AS NUMERIC)))")
        .arg(alias, param);
}

void TF_IdentificacaoCreditoPagarDetalhe::buildDataSets() {
    // Each query is a child of this form, so it lives and dies with it, and each is opened on
    // DATA_BASE.
    auto query = [this](const char *name) {
        auto *q = new plat::Query(this);
        q->setObjectName(QLatin1String(name));
        q->setDatabaseName(DATA_BASE);
        return q;
    };
    Q_Titulo = query("Q_Titulo");
    // Payments linked to the credit, with their title's number, value and species, and the number
    // and description of up to four accounts. The accounts are left-joined, so they are null when
    // unset. The zero and null columns at the end give each row fields that Q_TituloAfterInsert
    // fills for a new payment; read back from the database they are 0 or null.
    Q_Titulo->sql() = QStringList{
        QStringLiteral("SELECT /*PRG # 7155*/ t.numero_titulo, t.valor, t.data_vencimento,"),
        QStringLiteral("       e.codigo_especie,"),
        QStringLiteral("       ca1.conta AS conta_ca1, ca2.conta AS conta_ca2,"),
        QStringLiteral("       cd1.conta AS conta_cd1, cd2.conta AS conta_cd2,"),
        QStringLiteral("       ca1.descricao AS descricao_conta_ca1, ca2.descricao AS "
                       "descricao_conta_ca2,"),
        QStringLiteral("       cd1.descricao AS descricao_conta_cd1, cd2.descricao AS "
                       "descricao_conta_cd2,"),
        QStringLiteral("       r.*,"),
        QStringLiteral("       r.desconto1 + r.desconto2 AS descontos,"),
        QStringLiteral("       r.acrescimo1 + r.acrescimo2 AS acrescimos,"),
        QStringLiteral("       CAST(0 AS NUMERIC) AS valor_aberto, CAST(0 AS NUMERIC) AS "
                       "valor_aberto_dia,"),
        QStringLiteral("       CAST(NULL AS TIMESTAMP(0)) AS data_dia, CAST(NULL AS TIMESTAMP(0)) "
                       "AS data_base"),
        QStringLiteral("  FROM dorva_fin.pagamento_fatura r"),
        QStringLiteral("  JOIN dorva_fin.credito_pagar_identificado ci"),
        QStringLiteral("    ON ci.id_pagamento_fatura = r.id_pagamento_fatura"),
        QStringLiteral("  JOIN dorva_fin.titulo_pagar t"),
        QStringLiteral("    ON t.sequencial_titulo_pagar = r.sequencial_titulo_pagar"),
        QStringLiteral("  JOIN dorva_fin.especie_titulo e"),
        QStringLiteral("    ON e.sequencial_especie_titulo = t.sequencial_especie_titulo"),
        QStringLiteral("  LEFT JOIN dorva_fis.conta_contabil ca1"),
        QStringLiteral("    ON ca1.codigo_conta_contabil = r.conta_acrescimo1"),
        QStringLiteral("  LEFT JOIN dorva_fis.conta_contabil ca2"),
        QStringLiteral("    ON ca2.codigo_conta_contabil = r.conta_acrescimo2"),
        QStringLiteral("  LEFT JOIN dorva_fis.conta_contabil cd1"),
        QStringLiteral("    ON cd1.codigo_conta_contabil = r.conta_desconto1"),
        QStringLiteral("  LEFT JOIN dorva_fis.conta_contabil cd2"),
        QStringLiteral("    ON cd2.codigo_conta_contabil = r.conta_desconto2"),
        QStringLiteral(" WHERE ci.id_credito_pagar = :id_credito_pagar"),
        QStringLiteral(" ORDER BY r.id_pagamento_fatura"),
    };
    // With cached updates, an inserted or edited payment stays in Q_Titulo until it is applied
    // through Upd_Titulo_Aberto. Each caller drops whatever is still cached with cancelUpdates
    // once the dialog returns.
    Q_Titulo->setCachedUpdates(true);
    Upd_Titulo_Aberto = new plat::UpdateSQL(this);
    Upd_Titulo_Aberto->setObjectName(QStringLiteral("Upd_Titulo_Aberto"));
    // These statements write only pagamento_fatura. The credit's link row is removed separately in
    // Q_TituloBeforeDelete.
    Upd_Titulo_Aberto->setInsertSQL({
        QStringLiteral("INSERT INTO /*PRG # 7155*/ DORVA_FIN.PAGAMENTO_FATURA"),
        QStringLiteral("  (id_pagamento_fatura, sequencial_titulo_pagar, codigo_tipo_baixa, DATA,"),
        QStringLiteral("   valor_bruto, valor_liquido, acrescimo1, acrescimo2, desconto1, "
                       "desconto2,"),
        QStringLiteral("   conta_acrescimo1, conta_acrescimo2, conta_desconto1, conta_desconto2)"),
        QStringLiteral("VALUES"),
        QStringLiteral("  (:id_pagamento_fatura, :sequencial_titulo_pagar, :codigo_tipo_baixa, "
                       ":DATA,"),
        QStringLiteral("   :valor_bruto, :valor_liquido, :acrescimo1, :acrescimo2, :desconto1, "
                       ":desconto2,"),
        QStringLiteral("   :conta_acrescimo1, :conta_acrescimo2, :conta_desconto1, "
                       ":conta_desconto2)"),
    });
    // A saved payment changes only its four accounts. Its amounts and date are never rewritten,
    // which matches b_modificaClick opening the dialog with amounts not editable.
    Upd_Titulo_Aberto->setModifySQL({
        QStringLiteral("UPDATE /*PRG # 7155*/ DORVA_FIN.PAGAMENTO_FATURA"),
        QStringLiteral("   SET conta_acrescimo1 = :conta_acrescimo1,"),
        QStringLiteral("       conta_acrescimo2 = :conta_acrescimo2,"),
        QStringLiteral("       conta_desconto1 = :conta_desconto1,"),
        QStringLiteral("       conta_desconto2 = :conta_desconto2"),
        QStringLiteral(" WHERE id_pagamento_fatura = :OLD_id_pagamento_fatura"),
    });
    Upd_Titulo_Aberto->setDeleteSQL({
        QStringLiteral("DELETE /*PRG # 7155*/ FROM DORVA_FIN.PAGAMENTO_FATURA"),
        QStringLiteral(" WHERE id_pagamento_fatura = :OLD_id_pagamento_fatura"),
    });
    Q_Titulo->setUpdateObject(Upd_Titulo_Aberto);
    // afterInsert proposes the new payment or refuses it, beforePost validates every save, and
    // beforeDelete removes the credit link before the payment row it points to.
    Q_Titulo->afterInsert = [this](plat::Query &q) { Q_TituloAfterInsert(q); };
    Q_Titulo->beforePost = [this](plat::Query &q) { Q_TituloBeforePost(q); };
    Q_Titulo->beforeDelete = [this](plat::Query &q) { Q_TituloBeforeDelete(q); };
    DS_Titulo = new plat::DataSource(Q_Titulo, this);
    DS_Titulo->setObjectName(QStringLiteral("DS_Titulo"));

    // SUM over no linked payments yields one row holding null. showAsAmount and amountOf both read
    // that as zero.
    Q_Total = query("Q_Total");
    Q_Total->sql() = QStringList{
        QStringLiteral("SELECT /*PRG # 7155*/ SUM(r.valor_liquido) AS valor_total"),
        QStringLiteral("  FROM dorva_fin.pagamento_fatura r, dorva_fin.credito_pagar_identificado "
                       "ci"),
        QStringLiteral(" WHERE ci.id_pagamento_fatura = r.id_pagamento_fatura"),
        QStringLiteral("   AND ci.id_credito_pagar = :id_credito_pagar"),
    };
    Q_Total->afterOpen = [this](plat::Query &q) { Q_TotalAfterOpen(q); };
    DS_Total = new plat::DataSource(Q_Total, this);
    DS_Total->setObjectName(QStringLiteral("DS_Total"));

    Q_Parametros = query("Q_Parametros");
    QStringList parameterSql{QStringLiteral("SELECT /*PRG # 7155*/ P.CODIGO_EMPRESA,")};
    // Each flag line ends with a comma, so the select list must go on after the loop; for example,
    // the first entry adds "       P.PAG_ACRESCIMO1_OUTROS,". The flags are read by name in
    // Q_TituloAfterInsert, so their order here does not matter.
    for (const char *flag : {"PAG_ACRESCIMO1_OUTROS",         "PAG_ACRESCIMO2_OUTROS",
                             "PAG_ACRESCIMO1_MULTA",          "PAG_ACRESCIMO2_MULTA",
                             "PAG_ACRESCIMO1_MORA",           "PAG_ACRESCIMO2_MORA",
                             "PAG_DESCONTO1_ABATIMENTO",      "PAG_DESCONTO2_ABATIMENTO",
                             "PAG_DESCONTO1_DESCONTO_ATE",    "PAG_DESCONTO2_DESCONTO_ATE",
                             "PAG_DESCONTO1_DESCONTO_DIARIO", "PAG_DESCONTO2_DESCONTO_DIARIO",
                             "PAG_ACRESCIMO1_PERMITE_CONTA",  "PAG_ACRESCIMO2_PERMITE_CONTA",
                             "PAG_DESCONTO1_PERMITE_CONTA",   "PAG_DESCONTO2_PERMITE_CONTA",
                             "PAG_ACRESCIMO1_PERMITE_VALOR",  "PAG_ACRESCIMO2_PERMITE_VALOR",
                             "PAG_DESCONTO1_PERMITE_VALOR",   "PAG_DESCONTO2_PERMITE_VALOR"})
        parameterSql << QStringLiteral("       P.") + QLatin1String(flag) + u',';
    // The default accounts come back as their account numbers (conta), not their internal codes.
    // They are left-joined, so an unset default is null. Q_TituloBeforePost turns the numbers back
    // into codes.
    parameterSql << QStringLiteral("       A1.CONTA AS PAG_ACRESCIMO1, A2.CONTA AS PAG_ACRESCIMO2,")
                 << QStringLiteral("       D1.CONTA AS PAG_DESCONTO1, D2.CONTA AS PAG_DESCONTO2")
                 << QStringLiteral("  FROM DORVA_FIN.PARAMETROS P")
                 << QStringLiteral("  LEFT JOIN DORVA_FIS.CONTA_CONTABIL A1 ON "
                                   "A1.CODIGO_CONTA_CONTABIL = P.PAG_ACRESCIMO1")
                 << QStringLiteral("  LEFT JOIN DORVA_FIS.CONTA_CONTABIL A2 ON "
                                   "A2.CODIGO_CONTA_CONTABIL = P.PAG_ACRESCIMO2")
                 << QStringLiteral("  LEFT JOIN DORVA_FIS.CONTA_CONTABIL D1 ON "
                                   "D1.CODIGO_CONTA_CONTABIL = P.PAG_DESCONTO1")
                 << QStringLiteral("  LEFT JOIN DORVA_FIS.CONTA_CONTABIL D2 ON "
                                   "D2.CODIGO_CONTA_CONTABIL = P.PAG_DESCONTO2")
                 << QStringLiteral(" WHERE P.CODIGO_EMPRESA = CAST(:codigo_empresa AS NUMERIC)");
    Q_Parametros->sql() = parameterSql;

    // Every occurrence of data_base is the credit's date.
    Q_Titulo_Selecionado = query("Q_Titulo_Selecionado");
    // Whole days between two calendar dates (the product's DATE here is a
    // date and time, so the difference is taken between pg_catalog dates).
    const QString overdueDays = QStringLiteral(
        "NVL(CAST(TRUNC(SYSDATE) AS pg_catalog.date) -"
        " (CAST(TRUNC(v.data_vencimento_original) AS pg_catalog.date) +"
        " CASE WHEN TO_CHAR(SYSDATE, 'D') = '2' THEN"
        " CASE TO_CHAR(v.data_vencimento_original, 'D') WHEN '7' THEN 2 WHEN '1' THEN 1 ELSE 0"
        " END ELSE 0 END), 0)");
    // One title's figures at the credit's date (data_base), plus what is open today. Amounts in a
    // currency other than the national one and the first foreign one are scaled by the index at
    // data_base. overdueDays counts today minus the original due date, except that on a Monday
    // (day '2' when Sunday is '1') a Saturday due date moves forward 2 days and a Sunday one 1
    // day. So a title due Saturday the 10th and read Monday the 12th is 12 − (10 + 2) = 0 days
    // late. A null due date gives 0. The text is joined and split again because withSysdate works
    // on a single string.
    Q_Titulo_Selecionado->sql() =
        plat::dialect::withSysdate(
            QStringList{
                QStringLiteral("SELECT /*PRG # 7155*/ x.sequencial_titulo_pagar, x.data_desconto, "
                               "x.valor,"),
                QStringLiteral("       x.codigo_especie, x.numero_titulo, x.data_vencimento,"),
                QStringLiteral("       x.data_vencimento_original, x.data_base, x.data_dia,"),
                QStringLiteral("       x.valor_aberto, x.valor_aberto_dia, x.dias_atraso,"),
                QStringLiteral("       x.despesas * x.valor_indice AS despesas,"),
                QStringLiteral("       NVL(x.valor_juros, 0) * x.valor_indice AS valor_juros,"),
                QStringLiteral("       x.multa * x.valor_indice AS multa,"),
                QStringLiteral("       x.dias_atraso * x.mora_diaria * x.valor_indice AS "
                               "valor_mora,"),
                QStringLiteral("       NVL(x.abatimento, 0) * x.valor_indice AS abatimento,"),
                QStringLiteral("       x.desconto, x.tipo_desconto,"),
                QStringLiteral("       NVL(x.desconto_diario, 0) * x.valor_indice AS "
                               "desconto_diario"),
                QStringLiteral("  FROM (SELECT v.sequencial_titulo_pagar, v.data_desconto, "
                               "v.valor,"),
                QStringLiteral("               e.codigo_especie, v.numero_titulo, "
                               "v.data_vencimento,"),
                QStringLiteral("               v.data_vencimento_original,"),
                QStringLiteral("               CAST(:data_base AS TIMESTAMP(0)) AS data_base,"),
                QStringLiteral("               TRUNC(SYSDATE) AS data_dia,"),
                QStringLiteral("               v.despesas, v.valor_juros, v.multa, v.mora_diaria,"),
                QStringLiteral("               v.abatimento, v.desconto, v.tipo_desconto, "
                               "v.desconto_diario,"),
                QStringLiteral("               CASE WHEN v.codigo_indice IN (c.moeda_nacional, "
                               "NVL(c.moeda_estrangeira1, 0))"),
                QStringLiteral("                    THEN 1 ELSE "
                               "DORVA_FIN.VALOR_INDICE(v.codigo_indice, CAST(:data_base AS "
                               "TIMESTAMP(0)))"),
                QStringLiteral("               END AS valor_indice,"),
                QStringLiteral("               PKG_TITULO_PAGAR.VALOR_ABERTO(v.sequencial_titulo_"
                               "pagar, CAST(:data_base AS TIMESTAMP(0)),") +
                    InOwnCurrency + QStringLiteral(") AS valor_aberto,"),
                QStringLiteral("               PKG_TITULO_PAGAR.VALOR_ABERTO(v.sequencial_titulo_"
                               "pagar, TRUNC(SYSDATE),") +
                    InOwnCurrency + QStringLiteral(") AS valor_aberto_dia,"),
                QStringLiteral("               ") + overdueDays + QStringLiteral(" AS dias_atraso"),
                QStringLiteral("          FROM DORVA_FIN.TITULO_PAGAR v, DORVA_FIN.ESPECIE_TITULO "
                               "e, DORVA.CONFIG_DORVA c"),
                QStringLiteral("         WHERE e.sequencial_especie_titulo = "
                               "v.sequencial_especie_titulo"),
                QStringLiteral("           AND v.sequencial_titulo_pagar = "
                               "CAST(:sequencial_titulo_pagar AS NUMERIC)) x"),
            }
                .join(u'\n'))
            .split(u'\n');

    // Finds an account by its number among the credit company's accounts or its parent company's.
    // possui_filhos tells Q_TituloBeforePost whether the account has sub-accounts.
    Q_ValidaConta = query("Q_ValidaConta");
    Q_ValidaConta->sql() = QStringList{
        QStringLiteral("SELECT /*PRG # 7155*/ c.codigo_conta_contabil,"),
        QStringLiteral("       PKG_CONTA_CONTABIL.POSSUI_FILHOS(c.codigo_conta_contabil) "
                       "AS possui_filhos"),
        QStringLiteral("  FROM DORVA_FIS.CONTA_CONTABIL c"),
        QStringLiteral(" WHERE c.conta = CAST(:numero_conta AS NUMERIC)"),
        QStringLiteral("   AND ") +
            accountCompanyCondition(QStringLiteral("c"), QStringLiteral("codigo_empresa")),
    };
}

void TF_IdentificacaoCreditoPagarDetalhe::buildControls() {
    QWidget *area = clientArea();
    // The credit fields follow the list's DS_Credito, and therefore the list's current row. With
    // no list they have no source and stay blank.
    plat::DataSource *creditSource = CreditList ? CreditList->DS_Credito : nullptr;

    auto labelOf = [area](const char *name, const QString &text) {
        auto *l = new QLabel(text, area);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    // Amount fields are right-aligned and drawn through showAsAmount. The other fields show the
    // raw value.
    auto dbText = [&](const char *name, const char *field, bool amount = false) {
        auto *t = new plat::DBText(area);
        t->setObjectName(QLatin1String(name));
        t->setDataField(QLatin1String(field));
        t->setDataSource(creditSource);
        if (amount) {
            showAsAmount(t);
            t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        t->setFrameShape(QFrame::StyledPanel);
        return t;
    };
    plat::DBText *dateText = dbText("DBText1", "DATA");
    plat::DBText *supplierCode = dbText("DBText2", "CODIGO_FORNECEDOR");
    plat::DBText *legalName = dbText("DBText3", "RAZAO_SOCIAL_FORNECEDOR");
    plat::DBText *document = dbText("DBText4", "DOCUMENTO");
    plat::DBText *type = dbText("DBText5", "CODIGO_TIPO_BAIXA");
    plat::DBText *typeDescription = dbText("DBText6", "DESCRICAO_TIPO_BAIXA");
    plat::DBText *currency1 = dbText("DBText7", "CIFRA_INDICE");
    plat::DBText *amount = dbText("DBText8", "VALOR", true);
    plat::DBText *currency2 = dbText("DBText9", "CIFRA_INDICE");
    plat::DBText *pending = dbText("DBText10", "VALOR_PENDENTE", true);
    // Minimum widths fit sample texts in the current font plus 12 pixels of margin. The legal name
    // gets the width of 26 'M' characters.
    const QFontMetrics metrics = fontMetrics();
    dateText->setMinimumWidth(metrics.horizontalAdvance(QStringLiteral("00/00/0000")) + 12);
    for (plat::DBText *code : {supplierCode, type, document})
        code->setMinimumWidth(metrics.horizontalAdvance(QStringLiteral("0000000000")) + 12);
    for (plat::DBText *m : {currency1, currency2})
        m->setMinimumWidth(metrics.horizontalAdvance(QStringLiteral("US$$")) + 12);
    for (plat::DBText *v : {amount, pending})
        v->setMinimumWidth(metrics.horizontalAdvance(QStringLiteral("000.000.000,00")) + 12);
    legalName->setMinimumWidth(metrics.horizontalAdvance(QLatin1Char('M')) * 26);

    GroupBox1 = new QGroupBox(QStringLiteral("Títulos"), area);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto *criterionLabel = new QLabel(QStringLiteral("&Critério"), GroupBox1);
    criterionLabel->setObjectName(QStringLiteral("Label7"));
    ComboBox1 = new QComboBox(GroupBox1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // The order of these items matters in two places. b_titulosClick opens the search on column
    // index + 1, where Chave is column 1, Número Título column 2 and Número Título Banco column 3.
    // Q_TituloAfterInsert switches on the same index, so "Código Barras" searches
    // numero_titulo_banco.
    ComboBox1->addItems({QStringLiteral("Chave"), QStringLiteral("Número Título"),
                         QStringLiteral("Código Barras")});
    criterionLabel->setBuddy(ComboBox1);
    edPesquisa = new QLineEdit(GroupBox1);
    edPesquisa->setObjectName(QStringLiteral("edPesquisa"));
    edPesquisa->setMinimumWidth(metrics.horizontalAdvance(QLatin1Char('0')) * 24);
    b_titulos = new plat::ToolButton(GroupBox1, QStringLiteral("b_titulos"), QString(),
                                     QStringLiteral("Pesquisa títulos"));
    b_titulos->setGlyph(plat::glyph(plat::Glyph::Find));
    b_baixar = new plat::Button(GroupBox1, QStringLiteral("b_baixar"), QStringLiteral("&Baixar"));
    b_baixardetalhe = new plat::Button(GroupBox1, QStringLiteral("b_baixardetalhe"),
                                       QStringLiteral("Baixar(&Detalhes)"));
    // These stay off until edPesquisaChange sees text typed outside viewer mode.
    b_baixar->setEnabled(false);
    b_baixardetalhe->setEnabled(false);

    DBGrid1 = new plat::DBGrid(GroupBox1, QStringLiteral("DBGrid1"));
    DBGrid1->setDataSet(Q_Titulo);
    // The grid is read-only; payments change only through the payment dialog opened by the
    // buttons.
    DBGrid1->setReadOnly(true);
    const struct {
        const char *field;
        const char *caption;
        bool amount;
    } columns[] = {{"SEQUENCIAL_TITULO_PAGAR", "Chave", false}, {"NUMERO_TITULO", "Título", false},
                   {"CODIGO_ESPECIE", "Espécie", false},        {"VALOR_BRUTO", "Bruto", true},
                   {"ACRESCIMOS", "Acréscimos", true},          {"DESCONTOS", "Descontos", true},
                   {"VALOR_LIQUIDO", "Líquido", true}};
    // Each column's field name must exist in Q_Titulo. The amount columns (VALOR_BRUTO and the
    // rest) come from r.* or from the computed sums.
    for (const auto &c : columns) {
        const QString field = QString::fromLatin1(c.field);
        plat::GridColumn *column = DBGrid1->createColumn(QStringLiteral("DBGrid1") + field, field,
                                                         QString::fromUtf8(c.caption));
        if (c.amount) {
            column->setDisplayFormat(IdentificationAmountFormat);
            column->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
    }

    b_modifica =
        new plat::Button(GroupBox1, QStringLiteral("b_modifica"), QStringLiteral("Modifica"));
    b_exclui = new plat::Button(GroupBox1, QStringLiteral("b_exclui"), QStringLiteral("Exclui"));
    auto *total = new QLabel(QStringLiteral("Total"), GroupBox1);
    total->setObjectName(QStringLiteral("Label8"));
    DBText11 = new plat::DBText(GroupBox1);
    DBText11->setObjectName(QStringLiteral("DBTextTotal"));
    DBText11->setDataField(QStringLiteral("VALOR_TOTAL"));
    DBText11->setDataSource(DS_Total);
    DBText11->setFrameShape(QFrame::StyledPanel);
    DBText11->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    DBText11->setMinimumWidth(metrics.horizontalAdvance(QStringLiteral("000.000.000,00")) + 12);
    // nullAsZero makes a credit without payments show a zero total instead of a blank.
    showAsAmount(DBText11, true);

    using namespace plat::layout;
    // clang-format off
    Column{
        Grid{ColumnStretch{3, 1},
            labelOf("Label1", QStringLiteral("Data")), Row{Grow(dateText)},
            labelOf("Label2", QStringLiteral("Fornecedor")), Row{supplierCode, Grow(legalName)}, br,
            labelOf("Label3", QStringLiteral("Documento")), Row{Grow(document)},
            labelOf("Label4", QStringLiteral("Tipo Baixa")), Row{type, Grow(typeDescription)}, br,
            labelOf("Label5", QStringLiteral("Valor")), Row{currency1, Grow(amount)},
            labelOf("Label6", QStringLiteral("Valor Pendente")), Row{currency2, Grow(pending)},
        },
        Grow(GroupBox1),
    }.attachTo(area);
    Column{
        Row{criterionLabel, ComboBox1, Grow(edPesquisa), b_titulos, b_baixar, b_baixardetalhe},
        Grow(DBGrid1),
        Row{b_modifica, b_exclui, st, total, DBText11},
    }.attachTo(GroupBox1);
    // clang-format on

    PopupMenu2->attachTo(edPesquisa);

    // Typing enables or disables the write-off buttons on every change.
    connect(edPesquisa, &QLineEdit::textChanged, this, [this] { edPesquisaChange(); });
    b_titulos->OnClick = [this](QObject *sender) { b_titulosClick(sender); };
    b_baixar->OnClick = [this](QObject *sender) { b_baixarClick(sender); };
    b_baixardetalhe->OnClick = [this](QObject *sender) { b_baixardetalheClick(sender); };
    b_modifica->OnClick = [this](QObject *sender) { b_modificaClick(sender); };
    b_exclui->OnClick = [this](QObject *sender) { b_excluiClick(sender); };
    // Menu commands go through the button and only when it is enabled, so viewer mode blocks them
    // exactly as it blocks the button.
    Modifica1->OnClick = [this](QObject *) {
        if (b_modifica->isEnabled())
            b_modifica->click();
    };
    Exclui1->OnClick = [this](QObject *) {
        if (b_exclui->isEnabled())
            b_exclui->click();
    };
    // A double-click on a payment acts like Modifica and obeys the same enabled state.
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] {
        if (b_modifica->isEnabled())
            b_modifica->click();
    });
    setClientSize(760, 520);
}

void TF_IdentificacaoCreditoPagarDetalhe::buildTranslator() {
    // Each entry holds an object name followed by its Portuguese, Spanish and English texts:
    // first() is the name, and mid(1) the three texts. An empty name targets the form's own window
    // title. The names must match those set in buildControls.
    plat::Translator &t = *siLang_F_DetailGrid2;
    t.addProperty(QString(), "windowTitle",
                  {QStringLiteral("Detalhes Crédito Fornecedor"),
                   QStringLiteral("Detalles Crédito Proveedor"),
                   QStringLiteral("Supplier Credit Details")});
    const QList<QStringList> captions = {
        {"Label1", "Data", "Fecha", "Date"},
        {"Label2", "Fornecedor", "Proveedor", "Supplier"},
        {"Label3", "Documento", "Documento", "Document"},
        {"Label4", "Tipo Baixa", "Tipo Baja", "Settlement"},
        {"Label5", "Valor", "Valor", "Value"},
        {"Label6", "Valor Pendente", "Valor Pendiente", "Pending Value"},
        {"Label7", "&Critério", "&Criterio", "&Criterion"},
        {"Label8", "Total", "Total", "Total"},
        {"b_baixar", "&Baixar", "&Bajar", "&Settle"},
        {"b_baixardetalhe", "Baixar(&Detalhes)", "Bajar(&Detalles)", "Settle (&Details)"},
        {"b_modifica", "Modifica", "Modifica", "Change"},
        {"b_exclui", "Exclui", "Borra", "Delete"},
    };
    for (const QStringList &c : captions)
        t.addCaption(c.first(), c.mid(1));
    t.addProperty(QStringLiteral("GroupBox1"), "title",
                  {QStringLiteral("Títulos"), QStringLiteral("Títulos"), QStringLiteral("Bills")});
    t.apply();
}

void TF_IdentificacaoCreditoPagarDetalhe::FormCreate(QObject *sender) {
    // The payment dialog is created once, owned by this form, and reused for every write-off,
    // change and deletion.
    TF_DetailGrid2::FormCreate(sender);
    F_IdentificacaoCreditoPagarDetalheTitulo =
        plat::createForm<TF_IdentificacaoCreditoPagarDetalheTitulo>(this);
    OnDestroy = [this](QObject *s) { FormDestroy(s); };
}

void TF_IdentificacaoCreditoPagarDetalhe::FormDestroy(QObject *) {
    // The pointer is cleared before free(), so a second pass through FormDestroy finds null and
    // frees nothing twice.
    if (F_IdentificacaoCreditoPagarDetalheTitulo) {
        auto *payment = F_IdentificacaoCreditoPagarDetalheTitulo;
        F_IdentificacaoCreditoPagarDetalheTitulo = nullptr;
        payment->free();
    }
}

// MainTable wins once FormShow has bound it; before that, the list's Q_Credito is used. With
// neither, this throws plat::Error, so any step that reads the credit fails loudly.
plat::Query &TF_IdentificacaoCreditoPagarDetalhe::credit() const {
    if (MainTable)
        return *MainTable;
    if (!CreditList)
        throw plat::Error(QStringLiteral("No credit list"));
    return *CreditList->Q_Credito;
}

void TF_IdentificacaoCreditoPagarDetalhe::FormShow(QObject *sender) {
    FirstTabField = edPesquisa;
    // A viewer however it is opened: for a look, without the update right,
    // or with its controls locked by the caller.
    m_viewer = m_lookOnly || NO_Update || edPesquisa->isReadOnly() || !edPesquisa->isEnabled() ||
               !GroupBox1->isEnabled();
    TF_DetailGrid2::FormShow(sender);
    if (CreditList)
        MainTable = CreditList->Q_Credito;
    ComboBox1->setCurrentIndex(0);
    // Clearing the search also re-evaluates the write-off buttons against the new viewer state.
    clearSearch();
    for (QWidget *w : std::initializer_list<QWidget *>{b_titulos, b_modifica, b_exclui})
        w->setEnabled(!m_viewer);
    Modifica1->setEnabled(!m_viewer);
    Exclui1->setEnabled(!m_viewer);
    openPayments();
}

// Q_Titulo and Q_Total are closed and reopened with the same credit id, so the list and its total
// always describe the same credit.
void TF_IdentificacaoCreditoPagarDetalhe::openPayments() {
    const QVariant id = paramValue(credit().fieldByName(QStringLiteral("ID_CREDITO_PAGAR")));
    Q_Titulo->close();
    Q_Titulo->paramByName(QStringLiteral("id_credito_pagar")).setValue(id);
    Q_Titulo->open();
    Q_Total->close();
    Q_Total->paramByName(QStringLiteral("id_credito_pagar")).setValue(id);
    Q_Total->open();
}

// A view-only look at the list's current credit. GiveBack restores the controls and clears both
// flags when ConsultaRegistro returns or throws, so a later normal opening starts unlocked.
void TF_IdentificacaoCreditoPagarDetalhe::viewCredit() {
    if (!CreditList)
        return;
    m_lookOnly = true;
    struct GiveBack {
        TF_IdentificacaoCreditoPagarDetalhe *form;
        ~GiveBack() {
            HabilitaControles(form->clientArea(), true);
            form->m_lookOnly = false;
            form->m_viewer = false;
        }
    } giveBack{this};
    HabilitaControles(clientArea(), false);
    ConsultaRegistro(*CreditList->Q_Credito);
}

void TF_IdentificacaoCreditoPagarDetalhe::clearSearch() {
    // clear() on a box that is already empty emits no textChanged, so the button state is
    // recomputed explicitly here. Focus is only requested when the box can take it.
    edPesquisa->clear();
    edPesquisaChange();
    if (edPesquisa->isEnabled() && edPesquisa->isVisible())
        edPesquisa->setFocus();
}

void TF_IdentificacaoCreditoPagarDetalhe::edPesquisaChange() {
    const bool typed = !edPesquisa->text().isEmpty() && !m_viewer;
    b_baixar->setEnabled(typed);
    b_baixardetalhe->setEnabled(typed);
}

bool TF_IdentificacaoCreditoPagarDetalhe::FormKeyPress(QObject *sender, QKeyEvent *key) {
    // The keys are taken only with no modifier and only in the search box. Both return true, so
    // Enter is consumed even when Baixar is disabled.
    if (activeControl() == edPesquisa && key->modifiers() == Qt::NoModifier) {
        // F3 looks for a title; Enter writes the title off (nothing is
        // written merely because the focus leaves the text).
        if (key->key() == Qt::Key_F3) {
            plat::guarded(this, [&] { b_titulosClick(edPesquisa); });
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (b_baixar->isEnabled())
                plat::guarded(this, [&] { b_baixarClick(edPesquisa); });
            return true;
        }
    }
    return TF_DetailGrid2::FormKeyPress(sender, key);
}

// Opens the search over titles of the credit's supplier, currency and local company that are not
// yet written off. A cancelled search empties the box.
void TF_IdentificacaoCreditoPagarDetalhe::b_titulosClick(QObject *) {
    if (m_viewer)
        return;
    edPesquisa->setFocus();
    const QString sql = QStringLiteral(
        " SELECT /*PRG # 7155*/ t.sequencial_titulo_pagar \"Chave\","
        " t.numero_titulo \"Número Título\", t.numero_titulo_banco \"Número Título Banco\","
        " t.valor \"Valor\","
        " PKG_TITULO_PAGAR.VALOR_ABERTO(t.sequencial_titulo_pagar) \"Valor Aberto\","
        " t.data_emissao \"Data Emissão\", t.data_vencimento \"Data Vencimento\","
        " t.data_vencimento_original \"Vencimento Original\""
        " FROM DORVA_FIN.TITULO_PAGAR t"
        " WHERE t.data_baixa IS NULL"
        " AND t.codigo_fornecedor = CAST(:codigo_fornecedor AS NUMERIC)"
        " AND t.codigo_indice = CAST(:codigo_indice AS NUMERIC)"
        " AND t.codigo_empresa_local = CAST(:codigo_empresa_local AS NUMERIC)");
    plat::Query &creditRow = credit();
    // The dialog's own text keeps the values of the names it repeats.
    plat::Query &dialog = *F_PesquisaGlobal2->Query;
    dialog.close();
    dialog.setSql(sql);
    dialog.paramByName(QStringLiteral("codigo_fornecedor"))
        .setValue(paramValue(creditRow.fieldByName(QStringLiteral("CODIGO_FORNECEDOR"))));
    dialog.paramByName(QStringLiteral("codigo_indice"))
        .setValue(paramValue(creditRow.fieldByName(QStringLiteral("CODIGO_INDICE"))));
    dialog.paramByName(QStringLiteral("codigo_empresa_local"))
        .setValue(paramValue(creditRow.fieldByName(QStringLiteral("CODIGO_EMPRESA"))));
    const QVariant chosen =
        F_PesquisaGlobal2->Open(sql, ComboBox1->currentIndex() + 1, 2, 1, pgWordSearch);
    if (chosen.isNull()) {
        edPesquisa->clear();
        return;
    }
    // A numeric key comes back as a double and is rounded to whole text, for example 1234.0
    // becomes "1234". Title numbers come back as text and are used as they are.
    const bool number = chosen.typeId() == QMetaType::Double;
    edPesquisa->setText(number ? QString::number(qint64(std::llround(chosen.toDouble())))
                               : chosen.toString());
}

// Stores any pending edit of the credit row before a payment is written against it, then puts the
// row back in edit mode so the user can go on.
void TF_IdentificacaoCreditoPagarDetalhe::saveCreditRow() {
    plat::Query &creditRow = credit();
    if (!creditRow.isEditing())
        return;
    Grava();
    Altera();
}

// Quick write-off. The insert runs Q_TituloAfterInsert, which either fills the whole payment or
// cancels the insert and aborts before the try. The dialog then saves that row in place with
// MainTable pointed at Q_Titulo.
void TF_IdentificacaoCreditoPagarDetalhe::b_baixarClick(QObject *) {
    if (m_viewer || edPesquisa->text().isEmpty())
        return;
    requirePermittedCompany();
    saveCreditRow();
    TF_IdentificacaoCreditoPagarDetalheTitulo &dialog = *F_IdentificacaoCreditoPagarDetalheTitulo;
    const WriteOffUnderWay writeOff(dialog, 1);
    Q_Titulo->insert();
    dialog.MainTable = Q_Titulo;
    try {
        // Validated, written and linked to the credit in one transaction.
        dialog.Grava();
    } catch (...) {
        // Nothing of a refused write-off stays behind.
        if (Q_Titulo->isEditing())
            Q_Titulo->cancel();
        Q_Titulo->cancelUpdates();
        throw;
    }
    // Runs only after a successful save: the pending value first, then the identification stamp,
    // which reads the Q_Total that AtualizaTotal just reopened.
    AtualizaTotal();
    AtualizaDataIdentificacao();
    clearSearch();
}

// Write-off through the payment dialog with editable amounts. NovoRegistro starts the new Q_Titulo
// row, so Q_TituloAfterInsert still proposes the amounts and may refuse the title.
void TF_IdentificacaoCreditoPagarDetalhe::b_baixardetalheClick(QObject *) {
    if (m_viewer || edPesquisa->text().isEmpty())
        return;
    requirePermittedCompany();
    saveCreditRow();
    TF_IdentificacaoCreditoPagarDetalheTitulo &dialog = *F_IdentificacaoCreditoPagarDetalheTitulo;
    dialog.setAmountsEditable(true);
    const WriteOffUnderWay writeOff(dialog, 0);
    try {
        dialog.NovoRegistro(*Q_Titulo);
    } catch (...) {
        Q_Titulo->cancelUpdates();
        throw;
    }
    // A payment left unsaved goes with the dialog.
    if (Q_Titulo->isEditing())
        Q_Titulo->cancel();
    // Cached changes left after the dialog are dropped, so Q_Titulo never carries an unsaved
    // payment into the next action.
    Q_Titulo->cancelUpdates();
    AtualizaTotal();
    AtualizaDataIdentificacao();
    clearSearch();
}

// Only the accounts of a saved payment may change, so the amounts are locked and newPayment is
// cleared, so the dialog does not treat this payment as new.
void TF_IdentificacaoCreditoPagarDetalhe::b_modificaClick(QObject *) {
    if (m_viewer || !Q_Titulo->isActive() || Q_Titulo->isEmpty())
        return;
    requirePermittedCompany();
    TF_IdentificacaoCreditoPagarDetalheTitulo &dialog = *F_IdentificacaoCreditoPagarDetalheTitulo;
    dialog.setAmountsEditable(false);
    dialog.Tag = 1;
    dialog.newPayment = false;
    dialog.AlteraRegistro(*Q_Titulo);
    Q_Titulo->cancelUpdates();
    AtualizaTotal();
    AtualizaDataIdentificacao();
}

// ExcluiRegistro deletes the current payment, and Q_TituloBeforeDelete removes its credit link
// first. The total and stamp are refreshed afterwards.
void TF_IdentificacaoCreditoPagarDetalhe::b_excluiClick(QObject *) {
    if (m_viewer || !Q_Titulo->isActive() || Q_Titulo->isEmpty())
        return;
    requirePermittedCompany();
    F_IdentificacaoCreditoPagarDetalheTitulo->newPayment = false;
    F_IdentificacaoCreditoPagarDetalheTitulo->ExcluiRegistro(*Q_Titulo);
    AtualizaTotal();
    AtualizaDataIdentificacao();
}

// The link row is deleted at once through the database, not through the cached updates, keyed by
// the payment's id.
void TF_IdentificacaoCreditoPagarDetalhe::Q_TituloBeforeDelete(plat::Query &query) {
    requirePermittedCompany();
    query.database()->execute(
        QStringLiteral("DELETE /*PRG # 7155*/ FROM dorva_fin.credito_pagar_identificado"
                       " WHERE id_pagamento_fatura = CAST(:id_pagamento_fatura AS NUMERIC)"),
        {{QStringLiteral("id_pagamento_fatura"),
          paramValue(query.fieldByName(QStringLiteral("ID_PAGAMENTO_FATURA")))}});
}

void TF_IdentificacaoCreditoPagarDetalhe::Q_TotalAfterOpen(plat::Query &) {
    // Resetting the link after each reopen makes DBText11 read the new sum instead of keeping the
    // old text.
    DBText11->dataLink().reset();
}

// Pending value = credit VALOR − sum of linked net values. For example, a credit of 1000.00 with
// payments of 600.00 and 250.00 gets 150.00. With an empty credit list, only Q_Total is reopened.
void TF_IdentificacaoCreditoPagarDetalhe::AtualizaTotal() {
    plat::Query &creditRow = credit();
    Q_Total->close();
    Q_Total->paramByName(QStringLiteral("id_credito_pagar"))
        .setValue(paramValue(creditRow.fieldByName(QStringLiteral("ID_CREDITO_PAGAR"))));
    Q_Total->open();
    if (creditRow.isEmpty())
        return;
    const double pending = amountOf(creditRow.fieldByName(QStringLiteral("VALOR"))) -
                           amountOf(Q_Total->fieldByName(QStringLiteral("VALOR_TOTAL")));
    // Shown in the list only: the row keeps no change to ask about.
    const bool editing = creditRow.isEditing();
    if (!editing)
        creditRow.edit();
    creditRow.fieldByName(QStringLiteral("VALOR_PENDENTE")).setValue(pending);
    creditRow.post();
    creditRow.applyUpdates();
    creditRow.commitUpdates();
    if (editing)
        creditRow.edit();
}

// The credit counts as identified when the total and the value print the same in the amount
// format. For example, 1000.004 and 1000.00 both print with the same two decimals and get stamped.
// A null total prints empty and never matches, so a credit without payments is always unstamped.
void TF_IdentificacaoCreditoPagarDetalhe::AtualizaDataIdentificacao() {
    plat::Query &creditRow = credit();
    const plat::Field &total = Q_Total->fieldByName(QStringLiteral("VALOR_TOTAL"));
    const QString totalText =
        total.isNull()
            ? QString()
            : plat::DisplayFormat::formatNumber(total.asFloat(), IdentificationAmountFormat);
    const QString valueText = plat::DisplayFormat::formatNumber(
        amountOf(creditRow.fieldByName(QStringLiteral("VALOR"))), IdentificationAmountFormat);
    // A match stamps today's date and the session user, through the dialect's user expression. Any
    // other result clears both columns.
    const QString stamp =
        totalText == valueText
            ? plat::dialect::withSysdate(
                  QStringLiteral("UPDATE /*PRG # 7155*/ DORVA_FIN.CREDITO_PAGAR SET "
                                 "DATA_IDENTIFICACAO = TRUNC(SYSDATE), USUARIO_IDENTIFICACAO = ") +
                  plat::dialect::user)
            : QStringLiteral("UPDATE /*PRG # 7155*/ DORVA_FIN.CREDITO_PAGAR SET "
                             "DATA_IDENTIFICACAO = NULL, USUARIO_IDENTIFICACAO = NULL");
    creditRow.database()->execute(
        stamp + QStringLiteral(" WHERE ID_CREDITO_PAGAR = CAST(:id_credito_pagar AS NUMERIC)"),
        {{QStringLiteral("id_credito_pagar"),
          paramValue(creditRow.fieldByName(QStringLiteral("ID_CREDITO_PAGAR")))}});
}

void TF_IdentificacaoCreditoPagarDetalhe::FormClose(QObject *sender, plat::CloseAction &action) {
    // If the base form refused the close, nothing else runs.
    TF_DetailGrid2::FormClose(sender, action);
    if (action == plat::CloseAction::None)
        return;
    // The pending value is refreshed even in viewer mode, but only an editor is held back by the
    // check below.
    AtualizaTotal();
    if (m_viewer)
        return;
    const double total = amountOf(Q_Total->fieldByName(QStringLiteral("VALOR_TOTAL")));
    const double amount = amountOf(credit().fieldByName(QStringLiteral("VALOR")));
    // The check compares whole cents, so a tie is allowed. With a value of 1000.00 and a total of
    // 1000.01, 100001 > 100000 keeps the form open.
    if (std::round(total * 100) > std::round(amount * 100)) {
        plat::showError(QStringLiteral(
            "ATENÇÃO: O Total líquido dos títulos, ultrapassa o valor do crédito !"));
        action = plat::CloseAction::None;
    }
}

// Cancels the insert first, so a refused title leaves no empty row in Q_Titulo. Then it shows the
// message, empties the search and stops the calling operation with plat::abort.
void TF_IdentificacaoCreditoPagarDetalhe::refuse(plat::Query &query, const QString &message) {
    if (query.isEditing())
        query.cancel();
    plat::showError(message);
    clearSearch();
    plat::abort();
}

// Loads the finance parameters of the credit's company; Q_TituloAfterInsert treats no row as a
// refusal.
void TF_IdentificacaoCreditoPagarDetalhe::openParameters() {
    Q_Parametros->close();
    Q_Parametros->paramByName(QStringLiteral("codigo_empresa"))
        .setValue(paramValue(credit().fieldByName(QStringLiteral("CODIGO_EMPRESA"))));
    Q_Parametros->open();
}

void TF_IdentificacaoCreditoPagarDetalhe::Q_TituloAfterInsert(plat::Query &query) {
    plat::Query &creditRow = credit();
    // Spaces around the typed text are ignored for every criterion.
    const QString typed = edPesquisa->text().trimmed();
    const QVariant company = paramValue(creditRow.fieldByName(QStringLiteral("CODIGO_EMPRESA")));
    const QVariant currency = paramValue(creditRow.fieldByName(QStringLiteral("CODIGO_INDICE")));
    const QVariant supplier =
        paramValue(creditRow.fieldByName(QStringLiteral("CODIGO_FORNECEDOR")));

    // The title the criterion names, open, of the credit's company.
    QString condition;
    QVariant key;
    switch (ComboBox1->currentIndex()) {
    // A key must parse whole as an integer: "1234" passes and "12A" is refused. refuse aborts, so
    // an unparsed key never reaches the query.
    case 0: {
        bool number = false;
        const qlonglong typedKey = typed.toLongLong(&number);
        // A key that is no number names no title.
        if (!number)
            refuse(query, QStringLiteral("Título pagar inexistente nesta empresa!"));
        condition = QStringLiteral("sequencial_titulo_pagar = CAST(:chave AS NUMERIC)");
        key = typedKey;
        break;
    }
    case 1:
        condition = QStringLiteral("numero_titulo = :chave");
        key = typed;
        break;
    default:
        condition = QStringLiteral("numero_titulo_banco = :chave");
        key = typed;
        break;
    }
    // The titles are not filtered by supplier or currency here, so that the refusals below can say
    // which of the two differs.
    auto titles = newQuery({
        QStringLiteral("SELECT /*PRG # 7155*/ sequencial_titulo_pagar, codigo_indice, "
                       "codigo_fornecedor"),
        QStringLiteral("  FROM DORVA_FIN.TITULO_PAGAR"),
        QStringLiteral(" WHERE data_baixa IS NULL"),
        QStringLiteral("   AND codigo_empresa_local = CAST(:codigo_empresa_local AS NUMERIC)"),
        QStringLiteral("   AND codigo_empresa IN (SELECT codigo_empresa FROM "
                       "DORVA.EMPRESAS_PERMITIDAS)"),
        QStringLiteral("   AND ") + condition,
        QStringLiteral(" ORDER BY sequencial_titulo_pagar"),
    });
    titles->paramByName(QStringLiteral("codigo_empresa_local")).setValue(company);
    titles->paramByName(QStringLiteral("chave")).setValue(key);
    titles->open();

    // Of the credit's supplier and currency, and only one.
    const auto same = [](const plat::Field &field, const QVariant &value) {
        return !field.isNull() && !value.isNull() && field.asFloat() == value.toDouble();
    };
    QVariant titleKey;
    int ofCredit = 0;
    bool ofSupplier = false;
    // titleKey keeps the last title of the credit's supplier and currency; it is used only when
    // exactly one matches.
    for (titles->first(); !titles->eof(); titles->next()) {
        const bool sameSupplier =
            same(titles->fieldByName(QStringLiteral("CODIGO_FORNECEDOR")), supplier);
        const bool sameCurrency =
            same(titles->fieldByName(QStringLiteral("CODIGO_INDICE")), currency);
        ofSupplier = ofSupplier || sameSupplier;
        if (sameSupplier && sameCurrency) {
            ++ofCredit;
            titleKey = titles->fieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).value();
        }
    }
    if (titles->isEmpty())
        refuse(query, QStringLiteral("Título pagar inexistente nesta empresa!"));
    // For example, two open titles numbered "55" of the same supplier and currency are refused,
    // and the user is asked for the key, which is unique.
    if (ofCredit > 1)
        refuse(query, QStringLiteral("Mais de um título pagar atende a este critério! "
                                     "Informe a chave do título."));
    // The message depends on the titles found. If any of them is the supplier's, or the first
    // one's currency differs, the currency is blamed; otherwise the supplier is blamed. For
    // example, a single title of supplier 10 in the credit's currency, against a credit of
    // supplier 20, gets the supplier message.
    if (ofCredit == 0) {
        titles->first();
        const bool otherCurrency =
            ofSupplier || !same(titles->fieldByName(QStringLiteral("CODIGO_INDICE")), currency);
        refuse(query, otherCurrency
                          ? QStringLiteral("Título pagar de moeda diferente do crédito !")
                          : QStringLiteral("Este título não pertence ao fornecedor do crédito !"));
    }

    // Its figures at the credit's date.
    plat::Query &figures = *Q_Titulo_Selecionado;
    figures.close();
    figures.paramByName(QStringLiteral("sequencial_titulo_pagar")).setValue(titleKey);
    figures.paramByName(QStringLiteral("data_base"))
        .setValue(paramValue(creditRow.fieldByName(QStringLiteral("DATA"))));
    figures.open();
    // A title is paid at most what is open of it today: a payment dated
    // later than the credit does not lower the open value at the credit's
    // date, so another credit must not pay it again.
    const double openToday = amountOf(figures.fieldByName(QStringLiteral("VALOR_ABERTO_DIA")));
    // Rounded to cents, so an open value of 0.004 counts as nothing open and the title is refused.
    if (!(std::round(openToday * 100) > 0))
        refuse(query,
               nothingOpen(titleName(
                   titleKey, figures.fieldByName(QStringLiteral("CODIGO_ESPECIE")).asString(),
                   figures.fieldByName(QStringLiteral("NUMERO_TITULO")).asString())));

    // The finance parameters of the credit's company.
    openParameters();
    // Same steps as refuse, except that the search text stays.
    if (Q_Parametros->isEmpty()) {
        if (query.isEditing())
            query.cancel();
        plat::showError(QStringLiteral("Parâmetros Financeiros inexistente nesta empresa!"));
        plat::abort();
    }

    // The payment, as the parameters propose it.
    const auto flag = [this](const char *name) {
        const plat::Field &f = Q_Parametros->fieldByName(QLatin1String(name));
        return !f.isNull() && f.asInteger() == 1;
    };
    const auto figure = [&figures](const char *name) {
        return amountOf(figures.fieldByName(QLatin1String(name)));
    };
    const auto set = [&query](const char *name, const QVariant &value) {
        query.fieldByName(QLatin1String(name)).setValue(value);
    };
    // Gross is the lower of the open value at the credit's date and the open value today. For
    // example, 500.00 open at the credit's date and 300.00 today (after a later payment) gives
    // 300.00.
    const double gross = std::min(figure("VALOR_ABERTO"), openToday);
    double surcharge1 = 0, surcharge2 = 0, discount1 = 0, discount2 = 0;
    // Expenses and interest go together, added to surcharge 1, surcharge 2, both or neither, as
    // the two flags say.
    const double others = figure("DESPESAS") + figure("VALOR_JUROS");
    if (figure("DESPESAS") != 0 || figure("VALOR_JUROS") != 0) {
        if (flag("PAG_ACRESCIMO1_OUTROS"))
            surcharge1 += others;
        if (flag("PAG_ACRESCIMO2_OUTROS"))
            surcharge2 += others;
    }
    // Fine and late interest count only when the title is overdue; each can go to either surcharge
    // by its own flag.
    if (figure("DIAS_ATRASO") > 0) {
        if (flag("PAG_ACRESCIMO1_MULTA"))
            surcharge1 += figure("MULTA");
        if (flag("PAG_ACRESCIMO1_MORA"))
            surcharge1 += figure("VALOR_MORA");
        if (flag("PAG_ACRESCIMO2_MULTA"))
            surcharge2 += figure("MULTA");
        if (flag("PAG_ACRESCIMO2_MORA"))
            surcharge2 += figure("VALOR_MORA");
    }
    if (figure("ABATIMENTO") > 0) {
        if (flag("PAG_DESCONTO1_ABATIMENTO"))
            discount1 += figure("ABATIMENTO");
        if (flag("PAG_DESCONTO2_ABATIMENTO"))
            discount2 += figure("ABATIMENTO");
    }
    // The time comes from the server, so every station gets the same discount deadlines.
    const QDateTime now = DataHoraServidor();
    const plat::Field &discountDate = figures.fieldByName(QStringLiteral("DATA_DESCONTO"));
    if (!discountDate.isNull() && now <= discountDate.asDateTime()) {
        const bool percentage =
            figures.fieldByName(QStringLiteral("TIPO_DESCONTO")).asString() == QLatin1String("P");
        // A "P" discount is a percentage of gross, for example 2 on a gross of 300.00 gives 6.00;
        // any other type is a fixed amount.
        const double discount = percentage ? figure("DESCONTO") / 100 * gross : figure("DESCONTO");
        if (flag("PAG_DESCONTO1_DESCONTO_ATE"))
            discount1 += discount;
        if (flag("PAG_DESCONTO2_DESCONTO_ATE"))
            discount2 += discount;
    }
    const plat::Field &firstDue = figures.fieldByName(QStringLiteral("DATA_VENCIMENTO_ORIGINAL"));
    if (!firstDue.isNull() && now <= firstDue.asDateTime() && figure("DESCONTO_DIARIO") > 0) {
        // Every day paid early counts, its fraction too.
        const double days = now.secsTo(firstDue.asDateTime()) / 86400.0;
        const double daily = days * figure("DESCONTO_DIARIO");
        if (flag("PAG_DESCONTO1_DESCONTO_DIARIO"))
            discount1 += daily;
        if (flag("PAG_DESCONTO2_DESCONTO_DIARIO"))
            discount2 += daily;
    }

    set("SEQUENCIAL_TITULO_PAGAR", titleKey);
    set("VALOR_BRUTO", gross);
    set("ACRESCIMO1", surcharge1);
    set("ACRESCIMO2", surcharge2);
    set("DESCONTO1", discount1);
    set("DESCONTO2", discount2);
    set("ACRESCIMOS", surcharge1 + surcharge2);
    set("DESCONTOS", discount1 + discount2);
    set("VALOR_LIQUIDO", gross + surcharge1 + surcharge2 - discount1 - discount2);
    set("CODIGO_TIPO_BAIXA",
        paramValue(creditRow.fieldByName(QStringLiteral("CODIGO_TIPO_BAIXA"))));
    set("DATA", paramValue(creditRow.fieldByName(QStringLiteral("DATA"))));
    // These copy the title's figures into the payment's display fields, so the row shows what the
    // proposal was built on.
    for (const char *name : {"CODIGO_ESPECIE", "NUMERO_TITULO", "DATA_VENCIMENTO", "VALOR_ABERTO",
                             "VALOR", "DATA_DIA", "VALOR_ABERTO_DIA", "DATA_BASE"})
        set(name, paramValue(figures.fieldByName(QLatin1String(name))));
    set("ID_PAGAMENTO_FATURA",
        qint64(ProximoSequencial(QStringLiteral("DORVA_FIN.SQ_PAGAMENTO_FATURA"))));

    // The parameters' accounts of the amounts proposed.
    const struct {
        double amount;
        const char *account;
        const char *description;
        const char *defaultName;
    } accounts[] = {{surcharge1, "CONTA_CA1", "DESCRICAO_CONTA_CA1", "PAG_ACRESCIMO1"},
                    {surcharge2, "CONTA_CA2", "DESCRICAO_CONTA_CA2", "PAG_ACRESCIMO2"},
                    {discount1, "CONTA_CD1", "DESCRICAO_CONTA_CD1", "PAG_DESCONTO1"},
                    {discount2, "CONTA_CD2", "DESCRICAO_CONTA_CD2", "PAG_DESCONTO2"}};
    for (const auto &c : accounts) {
        const QVariant number =
            c.amount != 0 ? paramValue(Q_Parametros->fieldByName(QLatin1String(c.defaultName)))
                          : QVariant();
        set(c.account, number);
        set(c.description, accountDescription(number));
    }
}

// A null or blank account number has no description. The company code is written into the filter
// text as an integer, for example 3 gives "codigo_empresa = 3 OR ... codigo_empresa_filial = 3",
// which matches accounts of the company or of its parent.
QVariant TF_IdentificacaoCreditoPagarDetalhe::accountDescription(const QVariant &number) const {
    if (number.isNull() || number.toString().trimmed().isEmpty())
        return {};
    // The company is the credit's own number, read from the database.
    const qint64 company = qint64(amountOf(credit().fieldByName(QStringLiteral("CODIGO_EMPRESA"))));
    return BuscaDescricao(
        QStringLiteral("DORVA_FIS.Conta_Contabil"), QStringLiteral("Descricao"),
        QStringLiteral("Conta"),
        QStringLiteral("Conta_Contabil.codigo_empresa = %1 OR Conta_Contabil.codigo_empresa IN "
                       "(SELECT f.codigo_empresa FROM dorva_fis.filial f "
                       "WHERE f.codigo_empresa_filial = %1)")
            .arg(company),
        number);
}

void TF_IdentificacaoCreditoPagarDetalhe::checkOpenValue(plat::Query &query) {
    // The title stays locked until the save commits: a payment of it saved
    // meanwhile, by this credit or any other, waits and then counts. What
    // is open is read after the lock, by a statement of its own, so that
    // it sees what was saved while this one waited.
    const QVariant title = paramValue(query.fieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")));
    // The FOR UPDATE row lock on the title comes first; the open-value query below must follow it.
    query.database()->selectValue(
        QStringLiteral("SELECT /*PRG # 7155*/ 1 FROM DORVA_FIN.TITULO_PAGAR"
                       " WHERE sequencial_titulo_pagar = CAST(:sequencial_titulo_pagar AS NUMERIC)"
                       " FOR UPDATE"),
        {{QStringLiteral("sequencial_titulo_pagar"), title}});
    auto open = newQuery({
        QStringLiteral(
            "SELECT /*PRG # 7155*/ PKG_TITULO_PAGAR.VALOR_ABERTO(t.sequencial_titulo_pagar,"),
        QStringLiteral("       TRUNC(SYSDATE), ") + InOwnCurrency +
            QStringLiteral(") AS valor_aberto_dia,"),
        QStringLiteral("       e.codigo_especie, t.numero_titulo"),
        QStringLiteral(
            "  FROM DORVA_FIN.TITULO_PAGAR t, DORVA_FIN.ESPECIE_TITULO e, DORVA.CONFIG_DORVA c"),
        QStringLiteral(" WHERE e.sequencial_especie_titulo = t.sequencial_especie_titulo"),
        QStringLiteral(
            "   AND t.sequencial_titulo_pagar = CAST(:sequencial_titulo_pagar AS NUMERIC)"),
    });
    // Rewrites SYSDATE for the dialect in use; the text is joined and split back into lines.
    open->sql() = plat::dialect::withSysdate(open->sql().join(u'\n')).split(u'\n');
    open->paramByName(QStringLiteral("sequencial_titulo_pagar")).setValue(title);
    open->open();
    // A title no longer found counts as nothing open and is named with blank species and number.
    const double openToday =
        open->isEmpty() ? 0 : amountOf(open->fieldByName(QStringLiteral("VALOR_ABERTO_DIA")));
    const QString name =
        titleName(title,
                  open->isEmpty() ? QString()
                                  : open->fieldByName(QStringLiteral("CODIGO_ESPECIE")).asString(),
                  open->isEmpty() ? QString()
                                  : open->fieldByName(QStringLiteral("NUMERO_TITULO")).asString());
    if (!(std::round(openToday * 100) > 0)) {
        plat::showError(nothingOpen(name));
        plat::abort();
    }
    const double gross = amountOf(query.fieldByName(QStringLiteral("VALOR_BRUTO")));
    // For example, with a gross of 300.00 while another user's payment of 100.00 left 200.00 open,
    // 30000 > 20000 refuses the save. VALOR_ABERTO_DIA then shows 200.00 beside the gross.
    if (std::round(gross * 100) <= std::round(openToday * 100))
        return;
    // The dialog shows what is open now beside the gross, which stays as
    // given.
    query.fieldByName(QStringLiteral("VALOR_ABERTO_DIA")).setValue(openToday);
    plat::showError(
        QStringLiteral("O título %1 tem hoje %2 em aberto, menos que o bruto de %3 informado: "
                       "outro usuário gravou um pagamento dele. Verifique o bruto!")
            .arg(name, plat::DisplayFormat::formatNumber(openToday, IdentificationAmountFormat),
                 plat::DisplayFormat::formatNumber(gross, IdentificationAmountFormat)));
    plat::abort();
}

void TF_IdentificacaoCreditoPagarDetalhe::requirePermittedCompany() {
    const QVariant permitted = credit().database()->selectValue(
        QStringLiteral(
            "SELECT DORVA.PERMISSAO_EMPRESA(CAST(:codigo_empresa AS NUMERIC)) FROM DUAL"),
        {{QStringLiteral("codigo_empresa"),
          paramValue(credit().fieldByName(QStringLiteral("CODIGO_EMPRESA")))}});
    // Only a result of exactly 1 allows the company; null reads as 0 and is refused.
    if (permitted.toDouble() == 1)
        return;
    plat::showError(QStringLiteral("Usuário não tem Permissão para esta Empresa! - Verifique!"));
    plat::abort();
}

void TF_IdentificacaoCreditoPagarDetalhe::Q_TituloBeforePost(plat::Query &query) {
    requirePermittedCompany();
    // The open-value check runs only for a new payment; a change touches only accounts.
    if (query.state() == plat::Query::State::Insert)
        checkOpenValue(query);
    const struct {
        const char *number;
        const char *internal;
        const char *amount;
        const char *name;
    } pairs[] = {{"CONTA_CA1", "CONTA_ACRESCIMO1", "ACRESCIMO1", "acréscimo 1"},
                 {"CONTA_CA2", "CONTA_ACRESCIMO2", "ACRESCIMO2", "acréscimo 2"},
                 {"CONTA_CD1", "CONTA_DESCONTO1", "DESCONTO1", "desconto 1"},
                 {"CONTA_CD2", "CONTA_DESCONTO2", "DESCONTO2", "desconto 2"}};
    const QVariant company = paramValue(credit().fieldByName(QStringLiteral("CODIGO_EMPRESA")));
    // For each of the four amounts: no account number (null or 0) clears the internal code; an
    // unknown number is refused when its amount is nonzero and cleared otherwise; an account with
    // sub-accounts is refused; any other gets its internal code, which Upd_Titulo_Aberto writes.
    for (const auto &p : pairs) {
        const plat::Field &number = query.fieldByName(QLatin1String(p.number));
        plat::Field &internal = query.fieldByName(QLatin1String(p.internal));
        if (number.isNull() || number.asFloat() == 0) {
            internal.clear();
            continue;
        }
        const QString name = QString::fromUtf8(p.name);
        Q_ValidaConta->close();
        Q_ValidaConta->paramByName(QStringLiteral("numero_conta")).setValue(number.value());
        Q_ValidaConta->paramByName(QStringLiteral("codigo_empresa")).setValue(company);
        Q_ValidaConta->open();
        if (Q_ValidaConta->isEmpty()) {
            // An account that does not exist cannot take an amount.
            if (amountOf(query.fieldByName(QLatin1String(p.amount))) != 0) {
                plat::showError(QStringLiteral("A conta ") + name +
                                QStringLiteral(" não existe nesta empresa !"));
                plat::abort();
            }
            internal.clear();
            continue;
        }
        if (amountOf(Q_ValidaConta->fieldByName(QStringLiteral("POSSUI_FILHOS"))) > 0) {
            plat::showError(QStringLiteral("A conta ") + name +
                            QStringLiteral(" não é do último nível !"));
            plat::abort();
        }
        internal.setValue(
            Q_ValidaConta->fieldByName(QStringLiteral("CODIGO_CONTA_CONTABIL")).value());
    }
    // The totals are rebuilt from the parts, so the grid's sums match amounts edited in the
    // dialog.
    query.fieldByName(QStringLiteral("ACRESCIMOS"))
        .setValue(amountOf(query.fieldByName(QStringLiteral("ACRESCIMO1"))) +
                  amountOf(query.fieldByName(QStringLiteral("ACRESCIMO2"))));
    query.fieldByName(QStringLiteral("DESCONTOS"))
        .setValue(amountOf(query.fieldByName(QStringLiteral("DESCONTO1"))) +
                  amountOf(query.fieldByName(QStringLiteral("DESCONTO2"))));
}
