/*
 * Edits one payment of a payable title against a supplier credit, on a dialog owned by the credit
 * identification form, whose payment data source and finance parameters it borrows through its
 * parent widget. The constructor builds data-bound texts and edits and their translations; showing
 * the dialog reads the company's default accounts and permission flags and enables each surcharge
 * or discount accordingly. Leaving an amount recomputes the net value and fills or clears each
 * default account, while account edits look up descriptions and open a search. The commit callback
 * links a new payment to the credit only after re-checking, under the credit row's lock, that the
 * linked net total stays within the credit's value.
 */
#include "U_IdentificacaoCreditoPagarDetalheTitulo.h"

#include "C_PesquisaGlobal.h"
#include "U_DORVA.h"
#include "U_IdentificacaoCreditoPagar.h"
#include "U_IdentificacaoCreditoPagarDetalhe.h"
#include "app/Application.h"
#include "data/Database.h"
#include "data/Query.h"
#include "dbcontrols/DBEdit.h"
#include "dbcontrols/DBText.h"
#include "dbcontrols/DataSource.h"
#include "dbcontrols/FieldDataLink.h"
#include "dialect/Dialect.h"
#include "format/DisplayFormat.h"
#include "lang/Translator.h"
#include "windows/Glyphs.h"
#include "windows/LayoutBuilder.h"
#include "windows/MessageBox.h"
#include "windows/ToolButton.h"

#include <QKeyEvent>
#include <QLabel>
#include <cmath>

// Holds the first dialog constructed; the destructor clears it only when that same instance goes,
// so a second instance never replaces or erases it.
TF_IdentificacaoCreditoPagarDetalheTitulo *F_IdentificacaoCreditoPagarDetalheTitulo = nullptr;

namespace {

// One pattern for every amount, used both by the read-only texts and by the amount edits, so typed
// and shown values look alike.
const QString PaymentAmountFormat = QStringLiteral(",0.00");

// A null amount counts as 0, so a blank surcharge or discount adds nothing to the net value.
double fieldAmount(const plat::Field &field) {
    return field.isNull() ? 0.0 : field.asFloat();
}

// A null field gives an invalid QVariant rather than a typed zero or empty string, so defaults and
// query parameters stay null.
QVariant valueOrNull(const plat::Field &field) {
    return field.isNull() ? QVariant() : field.value();
}

// Amounts shown with their format.
void showAmount(plat::DBText *text) {
    // Replaces the data link's display step: a null field or no field shows an empty text instead
    // of a formatted 0.
    text->dataLink().showField = [text](plat::Field *f) {
        text->setText(f && !f->isNull()
                          ? plat::DisplayFormat::formatNumber(f->asFloat(), PaymentAmountFormat)
                          : QString());
    };
    text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

} // namespace

// The controls are built here, in the constructor, so the data source is found only when the
// parent passed in is the identification form; any other parent leaves every control unbound.
TF_IdentificacaoCreditoPagarDetalheTitulo::TF_IdentificacaoCreditoPagarDetalheTitulo(
    QWidget *parent)
    : TF_DetailGrid2(parent) {
    setObjectName(QStringLiteral("F_IdentificacaoCreditoPagarDetalheTitulo"));
    setWindowTitle(QStringLiteral("Detalhes Pagamento"));
    // A payment is never started from this dialog; FormShow disables these again after the base
    // class shows it.
    B_Novo->hide();
    Novo1->setVisible(false);
    buildControls();
    buildTranslator();
    if (!F_IdentificacaoCreditoPagarDetalheTitulo)
        F_IdentificacaoCreditoPagarDetalheTitulo = this;
}

TF_IdentificacaoCreditoPagarDetalheTitulo::~TF_IdentificacaoCreditoPagarDetalheTitulo() {
    if (F_IdentificacaoCreditoPagarDetalheTitulo == this)
        F_IdentificacaoCreditoPagarDetalheTitulo = nullptr;
}

TF_IdentificacaoCreditoPagarDetalhe *
TF_IdentificacaoCreditoPagarDetalheTitulo::identification() const {
    return qobject_cast<TF_IdentificacaoCreditoPagarDetalhe *>(parentWidget());
}

void TF_IdentificacaoCreditoPagarDetalheTitulo::buildControls() {
    QWidget *area = clientArea();
    TF_IdentificacaoCreditoPagarDetalhe *credit = identification();
    plat::DataSource *payment = credit ? credit->DS_Titulo : nullptr;
    // Widths come from sample strings in the current font plus padding, so the fields fit their
    // longest expected value in any font.
    const QFontMetrics metrics = fontMetrics();
    const int amountWidth = metrics.horizontalAdvance(QStringLiteral("000.000.000,00")) + 16;
    const int accountWidth = metrics.horizontalAdvance(QStringLiteral("00000000000")) + 16;
    const int dateWidth = metrics.horizontalAdvance(QStringLiteral("00/00/0000")) + 12;

    auto labelOf = [area](const char *name, const QString &text) {
        auto *l = new QLabel(text, area);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    auto dbText = [&](const char *name, const char *field) {
        auto *t = new plat::DBText(area);
        t->setObjectName(QLatin1String(name));
        t->setDataField(QLatin1String(field));
        t->setDataSource(payment);
        t->setFrameShape(QFrame::StyledPanel);
        return t;
    };
    auto amountText = [&](const char *name, const char *field) {
        plat::DBText *t = dbText(name, field);
        showAmount(t);
        t->setMinimumWidth(amountWidth);
        return t;
    };
    auto edit = [&](const char *name, const char *field, int width, bool number) {
        auto *e = new plat::DBEdit(payment, QLatin1String(field), area);
        e->setObjectName(QLatin1String(name));
        e->setFixedWidth(width);
        if (number) {
            e->setAlignment(Qt::AlignRight);
            // Amounts read as they print: "1.234,56".
            e->dataLink().showField = [e](plat::Field *f) {
                const QString shown =
                    f && !f->isNull()
                        ? plat::DisplayFormat::formatNumber(f->asFloat(), PaymentAmountFormat)
                        : QString();
                // Text is set only when it differs, so a display refresh with the same value
                // leaves the edit's text alone.
                if (shown != e->text())
                    e->setText(shown);
            };
        }
        return e;
    };
    auto searchButton = [&](const char *name) {
        auto *b = new plat::ToolButton(area, QLatin1String(name), QString(),
                                       QStringLiteral("Pesquisa conta contábil"));
        b->setGlyph(plat::glyph(plat::Glyph::Find));
        return b;
    };

    // "Título": the species, a dash and the number.
    DBText1 = dbText("DBText1", "CODIGO_ESPECIE");
    auto *dash = labelOf("Label10", QStringLiteral("-"));
    plat::DBText *number = dbText("DBText13", "NUMERO_TITULO");
    number->setMinimumWidth(metrics.horizontalAdvance(QLatin1Char('0')) * 16);
    DBText2 = dbText("DBText2", "DATA_VENCIMENTO");
    DBText2->setMinimumWidth(dateWidth);
    DBText3 = amountText("DBText3", "VALOR");
    DBText4 = amountText("DBText4", "VALOR_ABERTO");
    DBEdit1 = edit("DBEdit1", "VALOR_BRUTO", amountWidth, true);
    DBText5 = dbText("DBText5", "DATA_BASE");
    DBText5->setMinimumWidth(dateWidth);
    DBText10 = amountText("DBText10", "VALOR_ABERTO_DIA");
    DBText11 = dbText("DBText11", "DATA_DIA");
    DBText11->setMinimumWidth(dateWidth);
    DBEdit7 = edit("DBEdit7", "ACRESCIMO1", amountWidth, true);
    DBEdit8 = edit("DBEdit8", "ACRESCIMO2", amountWidth, true);
    DBEdit9 = edit("DBEdit9", "DESCONTO1", amountWidth, true);
    DBEdit10 = edit("DBEdit10", "DESCONTO2", amountWidth, true);
    DBEdit11 = edit("DBEdit11", "CONTA_CA1", accountWidth, false);
    DBEdit12 = edit("DBEdit12", "CONTA_CA2", accountWidth, false);
    DBEdit13 = edit("DBEdit13", "CONTA_CD1", accountWidth, false);
    DBEdit14 = edit("DBEdit14", "CONTA_CD2", accountWidth, false);
    b_ca1 = searchButton("b_ca1");
    b_ca2 = searchButton("b_ca2");
    b_cd1 = searchButton("b_cd1");
    b_cd2 = searchButton("b_cd2");
    DBText6 = dbText("DBText6", "DESCRICAO_CONTA_CA1");
    DBText7 = dbText("DBText7", "DESCRICAO_CONTA_CA2");
    DBText8 = dbText("DBText8", "DESCRICAO_CONTA_CD1");
    DBText9 = dbText("DBText9", "DESCRICAO_CONTA_CD2");
    for (plat::DBText *d : {DBText6, DBText7, DBText8, DBText9})
        d->setMinimumWidth(metrics.horizontalAdvance(QLatin1Char('M')) * 18);
    DBText12 = amountText("DBText12", "VALOR_LIQUIDO");

    using namespace plat::layout;
    // Both "em" labels go through this helper so each keeps its own object name, which the
    // translator uses to find it.
    auto em = [&](const char *name) { return labelOf(name, QStringLiteral("em")); };
    // clang-format off
    Column{
        Grid{ColumnStretch{1, 1},
            labelOf("Label1", QStringLiteral("Título")), Row{DBText1, dash, number, st}, br,
            labelOf("Label2", QStringLiteral("Vencimento")), Row{DBText2, st}, br,
            labelOf("Label3", QStringLiteral("Valor")), Row{DBText3, st}, br,
            labelOf("Label4", QStringLiteral("Valor em Aberto")), Row{DBText4, st}, br,
            labelOf("Label5", QStringLiteral("Bruto")), Row{DBEdit1, em("Label11"), DBText5, st}, br,
            empty, Row{DBText10, em("Label12"), DBText11, st}, br,
            labelOf("Label6", QStringLiteral("Acréscimo")),
                Row{DBEdit7, DBEdit11, b_ca1, DBText6, st}, br,
            empty, Row{DBEdit8, DBEdit12, b_ca2, DBText7, st}, br,
            labelOf("Label7", QStringLiteral("Desconto")),
                Row{DBEdit9, DBEdit13, b_cd1, DBText8, st}, br,
            empty, Row{DBEdit10, DBEdit14, b_cd2, DBText9, st}, br,
            labelOf("Label8", QStringLiteral("Líquido")), Row{DBText12, st},
        },
        st,
    }.attachTo(area);
    // clang-format on

    for (plat::DBEdit *v : {DBEdit1, DBEdit7, DBEdit8, DBEdit9, DBEdit10})
        v->OnExit = [this](QObject *) { Atualiza_Valor(); };
    const QList<QPair<plat::DBEdit *, plat::ToolButton *>> accounts = {
        {DBEdit11, b_ca1}, {DBEdit12, b_ca2}, {DBEdit13, b_cd1}, {DBEdit14, b_cd2}};
    // Each edit and its button are copied into plain locals because, before C++20, a lambda cannot
    // capture structured bindings.
    for (const auto &[account, button] : accounts) {
        plat::DBEdit *e = account;
        plat::ToolButton *b = button;
        e->OnExit = [this, e](QObject *) { accountExit(e); };
        // F3 alone clicks the account's search button; the key is consumed even when the button is
        // disabled, while any other key returns false and goes on to the edit.
        e->OnKeyDown = [b](QObject *, QKeyEvent *key) {
            if (key->key() != Qt::Key_F3 || key->modifiers() != Qt::NoModifier)
                return false;
            if (b->isEnabled())
                b->click();
            return true;
        };
        b->OnClick = [this, e](QObject *) { searchAccount(e); };
    }
}

void TF_IdentificacaoCreditoPagarDetalheTitulo::buildTranslator() {
    plat::Translator &t = *siLang_F_DetailGrid2;
    t.addProperty(QString(), "windowTitle",
                  {QStringLiteral("Detalhes Pagamento"), QStringLiteral("Detalles Pago"),
                   QStringLiteral("Payment Details")});
    // Each row is an object name followed by its caption in the three languages, in the same order
    // as the window title's texts.
    const QList<QStringList> captions = {
        {"Label1", "Título", "Título", "Bill"},
        {"Label2", "Vencimento", "Vencimiento", "Due Date"},
        {"Label3", "Valor", "Valor", "Value"},
        {"Label4", "Valor em Aberto", "Valor Pendiente", "Open Value"},
        {"Label5", "Bruto", "Bruto", "Gross"},
        {"Label6", "Acréscimo", "Recargo", "Surcharge"},
        {"Label7", "Desconto", "Descuento", "Discount"},
        {"Label8", "Líquido", "Neto", "Net"},
        {"Label11", "em", "en", "on"},
        {"Label12", "em", "en", "on"},
    };
    // The first entry is the control name and the rest are its captions; apply runs once, after
    // every caption is registered.
    for (const QStringList &c : captions)
        t.addCaption(c.first(), c.mid(1));
    t.apply();
}

void TF_IdentificacaoCreditoPagarDetalheTitulo::setEditable(QWidget *control, bool editable,
                                                            bool enabled) {
    // Only line edits get a read-only flag; any other control changes only its enabled state and
    // colour.
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        edit->setReadOnly(!editable);
    control->setEnabled(enabled);
    QPalette palette = control->palette();
    // The window colour shows a control that can be typed into; a read-only or disabled one takes
    // the button colour.
    palette.setColor(QPalette::Base, editable && enabled
                                         ? QApplication::palette().color(QPalette::Base)
                                         : QApplication::palette().color(QPalette::Button));
    control->setPalette(palette);
}

void TF_IdentificacaoCreditoPagarDetalheTitulo::setAmountsEditable(bool editable) {
    for (plat::DBEdit *amount : {DBEdit1, DBEdit7, DBEdit8, DBEdit9, DBEdit10})
        setEditable(amount, editable);
}

void TF_IdentificacaoCreditoPagarDetalheTitulo::FormCreate(QObject *sender) {
    TF_DetailGrid2::FormCreate(sender);
    // The commit callback is set at creation and again in FormShow, so the link step runs even for
    // a save that never shows the dialog.
    OnCommit = [this](bool deleted) { GravaCreditoIdentificado(deleted); };
}

void TF_IdentificacaoCreditoPagarDetalheTitulo::FormShow(QObject *sender) {
    OnCommit = [this](bool deleted) { GravaCreditoIdentificado(deleted); };
    // FirstTabField is assigned before the base FormShow runs.
    FirstTabField = DBEdit1;
    TF_DetailGrid2::FormShow(sender);
    B_Novo->setEnabled(false);
    Novo1->setEnabled(false);
    // The gross value is enabled only for a new payment (Tag 0); otherwise it is disabled and
    // coloured as read-only.
    DBEdit1->setEnabled(Tag == 0);
    setEditable(DBEdit1, Tag == 0 && !DBEdit1->isReadOnly(), Tag == 0);

    TF_IdentificacaoCreditoPagarDetalhe *credit = identification();
    if (!credit)
        return;
    credit->openParameters();
    plat::Query &p = *credit->Q_Parametros;
    const auto account = [&p](const char *name) {
        // With no parameter row, or a null column, the default account is null, so
        // AjustaContaPadrao later writes a null account.
        return p.isEmpty() ? QVariant() : valueOrNull(p.fieldByName(QLatin1String(name)));
    };
    v_conta_acrescimo1 = account("PAG_ACRESCIMO1");
    v_conta_acrescimo2 = account("PAG_ACRESCIMO2");
    v_conta_desconto1 = account("PAG_DESCONTO1");
    v_conta_desconto2 = account("PAG_DESCONTO2");

    const auto permits = [&p](const char *name) {
        // Only a stored value of exactly 1 permits; null, 0 or any other number leaves the account
        // or amount disabled.
        return !p.isEmpty() && !p.fieldByName(QLatin1String(name)).isNull() &&
               p.fieldByName(QLatin1String(name)).asInteger() == 1;
    };
    const struct {
        const char *account;
        const char *amount;
        plat::DBEdit *accountEdit;
        plat::ToolButton *searchButton;
        plat::DBEdit *amountEdit;
    } pairs[] = {
        {"PAG_ACRESCIMO1_PERMITE_CONTA", "PAG_ACRESCIMO1_PERMITE_VALOR", DBEdit11, b_ca1, DBEdit7},
        {"PAG_ACRESCIMO2_PERMITE_CONTA", "PAG_ACRESCIMO2_PERMITE_VALOR", DBEdit12, b_ca2, DBEdit8},
        {"PAG_DESCONTO1_PERMITE_CONTA", "PAG_DESCONTO1_PERMITE_VALOR", DBEdit13, b_cd1, DBEdit9},
        {"PAG_DESCONTO2_PERMITE_CONTA", "PAG_DESCONTO2_PERMITE_VALOR", DBEdit14, b_cd2, DBEdit10},
    };
    // Not permitted always disables; permitted enables only when Tag is 0, and with any other Tag
    // leaves the control as it already was.
    for (const auto &pair : pairs) {
        // Not permitted: off; permitted: on for a new payment, as it was
        // otherwise.
        if (!permits(pair.account)) {
            setEditable(pair.accountEdit, false, false);
            pair.searchButton->setEnabled(false);
        } else if (Tag == 0) {
            setEditable(pair.accountEdit, true);
            pair.searchButton->setEnabled(true);
        }
        if (!permits(pair.amount))
            setEditable(pair.amountEdit, false, false);
        else if (Tag == 0)
            setEditable(pair.amountEdit, true);
    }
}

void TF_IdentificacaoCreditoPagarDetalheTitulo::B_SairClick(QObject *sender) {
    // The focused control's exit handler runs and focus leaves before the net value is recomputed,
    // so the last amount typed is counted before the base class handles the exit.
    ExecutaOnExit();
    removeFocus();
    Atualiza_Valor();
    TF_DetailGrid2::B_SairClick(sender);
}

void TF_IdentificacaoCreditoPagarDetalheTitulo::Atualiza_Valor() {
    // Without a row being edited nothing is recomputed, so viewing never writes values.
    if (!MainTable || !MainTable->isEditing())
        return;
    plat::Query &q = *MainTable;
    const auto v = [&q](const char *name) {
        return fieldAmount(q.fieldByName(QLatin1String(name)));
    };
    // Example: gross 1.000,00, ACRESCIMO1 10,00 and DESCONTO1 25,00 with the others blank give a
    // net value of 985,00.
    q.fieldByName(QStringLiteral("VALOR_LIQUIDO"))
        .setValue(v("VALOR_BRUTO") + v("ACRESCIMO1") + v("ACRESCIMO2") - v("DESCONTO1") -
                  v("DESCONTO2"));
    AjustaContaPadrao(QStringLiteral("ACRESCIMO1"), QStringLiteral("CONTA_CA1"),
                      v_conta_acrescimo1);
    AjustaContaPadrao(QStringLiteral("ACRESCIMO2"), QStringLiteral("CONTA_CA2"),
                      v_conta_acrescimo2);
    AjustaContaPadrao(QStringLiteral("DESCONTO1"), QStringLiteral("CONTA_CD1"), v_conta_desconto1);
    AjustaContaPadrao(QStringLiteral("DESCONTO2"), QStringLiteral("CONTA_CD2"), v_conta_desconto2);
}

void TF_IdentificacaoCreditoPagarDetalheTitulo::AjustaContaPadrao(const QString &amountField,
                                                                  const QString &accountField,
                                                                  const QVariant &defaultAccount) {
    plat::Query &q = *MainTable;
    plat::Field &account = q.fieldByName(accountField);
    plat::Field &description = q.fieldByName(QStringLiteral("DESCRICAO_") + accountField);
    const double amount = fieldAmount(q.fieldByName(amountField));
    // An exact zero, blank included, clears the account and its description, so no account is kept
    // for a value not charged.
    if (amount == 0) {
        account.clear();
        description.clear();
        return;
    }
    // An account already typed, even one differing from the default, stays untouched; only a null
    // or blank account is filled.
    if (!account.isNull() && !account.asString().trimmed().isEmpty())
        return;
    // Example: ACRESCIMO1 of 12,50 with CONTA_CA1 blank sets CONTA_CA1 to v_conta_acrescimo1 and
    // DESCRICAO_CONTA_CA1 to that account's description.
    account.setValue(defaultAccount);
    TF_IdentificacaoCreditoPagarDetalhe *credit = identification();
    description.setValue(credit ? credit->accountDescription(defaultAccount) : QVariant());
}

void TF_IdentificacaoCreditoPagarDetalheTitulo::accountExit(plat::DBEdit *edit) {
    if (!MainTable || !MainTable->isEditing())
        return;
    TF_IdentificacaoCreditoPagarDetalhe *credit = identification();
    if (!credit)
        return;
    // The description field is named after the edit's field with the prefix DESCRICAO_, the same
    // pairing AjustaContaPadrao uses.
    const plat::Field &account = MainTable->fieldByName(edit->dataField());
    MainTable->fieldByName(QStringLiteral("DESCRICAO_") + edit->dataField())
        .setValue(credit->accountDescription(valueOrNull(account)));
}

void TF_IdentificacaoCreditoPagarDetalheTitulo::searchAccount(plat::DBEdit *edit) {
    TF_IdentificacaoCreditoPagarDetalhe *credit = identification();
    if (!credit || !MainTable)
        return;
    // Focus moves to the account edit first, so the chosen value goes to the field the user is
    // working on.
    edit->setFocus();
    TF_PesquisaGlobal &dialog = *F_PesquisaGlobal;
    // The shared search query is closed and its SQL rebuilt on every search, because the global
    // search dialog may hold another form's query.
    dialog.Query->close();
    dialog.Query->sql() = QStringList{
        QStringLiteral("SELECT /*PRG # 7156*/ Descricao \"Descrição\", Conta \"Conta Contábil\""),
        QStringLiteral("  FROM DORVA_FIS.CONTA_CONTABIL"),
        QStringLiteral(" WHERE descricao LIKE :wordsearch"),
        QStringLiteral("   AND ") +
            TF_IdentificacaoCreditoPagarDetalhe::accountCompanyCondition(
                QStringLiteral("CONTA_CONTABIL"), QStringLiteral("empresa")),
        QStringLiteral("   AND PKG_CONTA_CONTABIL.POSSUI_FILHOS(codigo_conta_contabil) = 0"),
        QStringLiteral(" ORDER BY Descricao"),
    };
    dialog.Query->paramByName(QStringLiteral("empresa"))
        .setValue(valueOrNull(credit->credit().fieldByName(QStringLiteral("CODIGO_EMPRESA"))));
    dialog.ResultField = 2;
    dialog.WordSearch = true;
    const QVariant chosen = dialog.Open();
    // A null result means nothing was chosen, and the row is left as it was.
    if (chosen.isNull())
        return;
    // The row is put in edit only when needed, so a search works from a row that was not being
    // edited yet.
    if (!MainTable->isEditing())
        MainTable->edit();
    MainTable->fieldByName(edit->dataField()).setValue(chosen);
    // The description is looked up as if the account had been typed and left.
    accountExit(edit);
}

void TF_IdentificacaoCreditoPagarDetalheTitulo::GravaCreditoIdentificado(bool deleted) {
    // Deletions, saves of an existing payment, and a dialog with no identification form as parent
    // link nothing.
    if (deleted || !newPayment || !MainTable)
        return;
    TF_IdentificacaoCreditoPagarDetalhe *credit = identification();
    if (!credit)
        return;
    plat::Database &db = *MainTable->database();
    // One parameter map serves the lock, the total and the insert; the sequence name rides along
    // in it for the insert's new key.
    const QVariantMap keys{
        {QStringLiteral("id_credito_pagar"),
         valueOrNull(credit->credit().fieldByName(QStringLiteral("ID_CREDITO_PAGAR")))},
        {QStringLiteral("id_pagamento_fatura"),
         valueOrNull(MainTable->fieldByName(QStringLiteral("ID_PAGAMENTO_FATURA")))},
        {QStringLiteral("sequencia"), QStringLiteral("DORVA_FIN.SQ_CREDITO_PAGAR_IDENTIFICADO")},
    };
    // The credit's row stays locked until the save commits, so two users
    // paying against it cannot take it past its value together.
    const QVariant amount = db.selectValue(
        QStringLiteral("SELECT /*PRG # 7156*/ VALOR FROM DORVA_FIN.CREDITO_PAGAR"
                       " WHERE ID_CREDITO_PAGAR = CAST(:id_credito_pagar AS NUMERIC) FOR UPDATE"),
        keys);
    // The total adds the net value of this payment to those of every payment already linked to the
    // credit; with none it is 0, not null.
    const QVariant total = db.selectValue(
        QStringLiteral("SELECT /*PRG # 7156*/ NVL(SUM(r.valor_liquido), 0)"
                       "  FROM DORVA_FIN.PAGAMENTO_FATURA r"
                       " WHERE r.id_pagamento_fatura = CAST(:id_pagamento_fatura AS NUMERIC)"
                       "    OR r.id_pagamento_fatura IN (SELECT ci.id_pagamento_fatura"
                       "  FROM DORVA_FIN.CREDITO_PAGAR_IDENTIFICADO ci"
                       " WHERE ci.id_credito_pagar = CAST(:id_credito_pagar AS NUMERIC))"),
        keys);
    // Compared in whole cents: a total of 1.000,004 rounds to 100000 against a value of 1.000,00
    // and passes, while 1.000,01 gives 100001 and is refused.
    if (std::round(total.toDouble() * 100) > std::round(amount.toDouble() * 100)) {
        plat::showError(QStringLiteral(
            "ATENÇÃO: O Total líquido dos títulos, ultrapassa o valor do crédito !"));
        plat::abort();
    }
    // The link row gets its own key from the sequence and joins the credit to this payment inside
    // the save's transaction.
    db.execute(QStringLiteral("INSERT INTO /*PRG # 7156*/ DORVA_FIN.CREDITO_PAGAR_IDENTIFICADO"
                              " (id_credito_pagar_identificado, id_credito_pagar, "
                              "id_pagamento_fatura)"
                              " VALUES (%1, CAST(:id_credito_pagar AS NUMERIC),"
                              " CAST(:id_pagamento_fatura AS NUMERIC))")
                   .arg(plat::dialect::nextval(QStringLiteral("sequencia"))),
               keys);
}
