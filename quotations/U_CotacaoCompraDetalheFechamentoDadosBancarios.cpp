/*
 * Shows and saves the payment data of each order's supplier, one tab per order key. A
 * cached-update query joins the order to its supplier and bank, and stays in edit mode unless the
 * user lacks the update right. Enter and exit handlers compare each field's text before and after,
 * set V_Alterou and remember the tab where the change was made. Posting runs QrBeforePost, which
 * trims, requires and clears columns by payment form. QrAfterPost then writes the update and its
 * audit entry in one transaction. Switching tabs and "&Grava" both go through saveRecord before
 * loading another order.
 */
#include "U_CotacaoCompraDetalheFechamentoDadosBancarios.h"

#include "C_PesquisaGlobal2.h"
#include "U_DORVA.h"
#include "U_Datamodule_Library.h"
#include "app/Application.h"
#include "app/Error.h"
#include "data/Database.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "data/UpdateSQL.h"
#include "dbcontrols/DBEdit.h"
#include "dbcontrols/DBMemo.h"
#include "dbcontrols/DBRadioGroup.h"
#include "dbcontrols/DBText.h"
#include "dbcontrols/DataSource.h"
#include "windows/Glyphs.h"
#include "windows/LayoutBuilder.h"
#include "windows/MessageBox.h"
#include "windows/ToolBar.h"
#include "windows/ToolButton.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QTabBar>
#include <QTextCursor>

namespace {

// Serves both as the dialog's object name and as the form name written into each audit entry.
const QString FormName = QStringLiteral("F_CotacaoCompraDetalheFechamentoDadosBancarios");
const QString BankNotFound =
    QStringLiteral("Atenção! Banco não cadastrado! Por favor, verifique!!");

// The columns the dialog writes, as the audit entry names them.
const char *const PaymentColumns[] = {
    "FORMA_LANCAMENTO",          "CODIGO_BANCO",          "CODIGO_AGENCIA", "DIGITO_AGENCIA",
    "CONTA_CORRENTE_FORNECEDOR", "DIGITO_CONTA_CORRENTE", "TIPO_CHAVE",     "CHAVE_PIX"};

// Maps a null value to an empty string, so null and "" count as equal in the trimming and in the
// audit comparison.
QString textOf(const QVariant &value) {
    return value.isNull() ? QString() : value.toString();
}

// The refusal of a missing or wrong value: the box, the focus on its
// control when it can take it, and the silent abort.
[[noreturn]] void refuse(const QString &message, QWidget *control = nullptr) {
    plat::showError(message);
    if (control && control->isEnabled() && control->isVisible())
        control->setFocus();
    // The function never returns, so after the first refusal no further check of the same post
    // runs.
    plat::abort();
}

} // namespace

TF_CotacaoCompraDetalheFechamentoDadosBancarios::TF_CotacaoCompraDetalheFechamentoDadosBancarios(
    QWidget *parent)
    : TF_Single_Form5(parent) {
    setObjectName(FormName);
    setWindowTitle(QStringLiteral("Preferência de Pagamento e Dados Bancários"));

    SpB_Gravar =
        new plat::ToolButton(ToolBar1, QStringLiteral("SpB_Gravar"), QStringLiteral("&Grava"),
                             QStringLiteral("Grava e fecha a tela"));
    SpB_Gravar->setGlyph(plat::glyph(plat::Glyph::Save));
    SpB_Gravar->setGlyphLayout(plat::GlyphLayout::Top);
    SpB_Gravar->setDesignSize({65, 26});
    // "&Grava" stands before "&Sair".
    ToolBar1->insertControl(qMax(0, ToolBar1->controlCount() - 1), SpB_Gravar);

    UPD_FornecedorDadosBancario = new plat::UpdateSQL(this);
    UPD_FornecedorDadosBancario->setObjectName(QStringLiteral("UPD_FornecedorDadosBancario"));
    // The update is keyed on the supplier code as loaded and writes only the eight columns listed
    // in PaymentColumns.
    UPD_FornecedorDadosBancario->setModifySQL({
        QStringLiteral("UPDATE DORVA_MAT.FORNECEDOR"),
        QStringLiteral("   SET FORMA_LANCAMENTO = :FORMA_LANCAMENTO,"),
        QStringLiteral("       CODIGO_BANCO = :CODIGO_BANCO,"),
        QStringLiteral("       CODIGO_AGENCIA = :CODIGO_AGENCIA,"),
        QStringLiteral("       DIGITO_AGENCIA = :DIGITO_AGENCIA,"),
        QStringLiteral("       CONTA_CORRENTE_FORNECEDOR = :CONTA_CORRENTE_FORNECEDOR,"),
        QStringLiteral("       DIGITO_CONTA_CORRENTE = :DIGITO_CONTA_CORRENTE,"),
        QStringLiteral("       TIPO_CHAVE = :TIPO_CHAVE,"),
        QStringLiteral("       CHAVE_PIX = :CHAVE_PIX"),
        QStringLiteral(" WHERE CODIGO_FORNECEDOR = :OLD_CODIGO_FORNECEDOR"),
    });
    Qr_FornecedorDadosBancario = new plat::Query(this);
    Qr_FornecedorDadosBancario->setObjectName(QStringLiteral("Qr_FornecedorDadosBancario"));
    Qr_FornecedorDadosBancario->setDatabaseName(DATA_BASE);
    // Posting keeps the change in the query's cache; it reaches the database only through
    // applyUpdates in QrAfterPost.
    Qr_FornecedorDadosBancario->setCachedUpdates(true);
    Qr_FornecedorDadosBancario->setUpdateObject(UPD_FornecedorDadosBancario);
    // Blank parameters are bound as NULL, so a cleared field is stored as NULL rather than as an
    // empty string.
    Qr_FornecedorDadosBancario->setBindBlankAsNull(true);
    // The left join keeps a supplier whose bank code is empty or has no bank row; DESCRICAO_BANCO
    // is then null. The two parameters come from the current tab's key.
    Qr_FornecedorDadosBancario->sql() = QStringList{
        QStringLiteral(
            "SELECT F.CODIGO_FORNECEDOR, F.ID_ENTIDADE, F.RAZAO_SOCIAL, F.NOME_FANTASIA,"),
        QStringLiteral("       F.CODIGO_FORNECEDOR || '   ' || F.RAZAO_SOCIAL AS NOME_FORNECEDOR,"),
        QStringLiteral("       F.FORMA_LANCAMENTO, F.CODIGO_BANCO, B.NOME AS DESCRICAO_BANCO,"),
        QStringLiteral("       F.CODIGO_AGENCIA, F.DIGITO_AGENCIA, F.CONTA_CORRENTE_FORNECEDOR,"),
        QStringLiteral("       F.DIGITO_CONTA_CORRENTE, F.TIPO_CHAVE, F.CHAVE_PIX"),
        QStringLiteral("  FROM DORVA_MAT.FORNECEDOR F"),
        QStringLiteral(
            "  JOIN DORVA_MAT.ORDEM_COMPRA OC ON OC.CODIGO_FORNECEDOR = F.CODIGO_FORNECEDOR"),
        QStringLiteral("  LEFT JOIN DORVA_FIN.BANCO B ON B.CODIGO_BANCO = F.CODIGO_BANCO"),
        QStringLiteral(" WHERE OC.ANO_ORDEM_COMPRA = :ano_ordem_compra"),
        QStringLiteral("   AND OC.NUMERO_ORDEM_COMPRA = :numero_ordem_compra"),
    };
    Qr_FornecedorDadosBancario->afterOpen = [this](plat::Query &q) { QrAfterOpen(q); };
    Qr_FornecedorDadosBancario->beforePost = [this](plat::Query &q) { QrBeforePost(q); };
    Qr_FornecedorDadosBancario->afterPost = [this](plat::Query &q) { QrAfterPost(q); };
    DS_FornecedorDadosBancario = new plat::DataSource(Qr_FornecedorDadosBancario, this);
    DS_FornecedorDadosBancario->setObjectName(QStringLiteral("DS_FornecedorDadosBancario"));
    plat::DataSource *ds = DS_FornecedorDadosBancario;

    // Starts with the single tab "OC", which setOrders replaces with the real order keys.
    TabOCFornecedor = new QTabBar(clientArea());
    TabOCFornecedor->setObjectName(QStringLiteral("TabOCFornecedor"));
    TabOCFornecedor->setDrawBase(false);
    TabOCFornecedor->setExpanding(false);
    TabOCFornecedor->addTab(QStringLiteral("OC"));

    auto *dataPanel = new QWidget(clientArea());
    dataPanel->setObjectName(QStringLiteral("Panel_Dados"));
    auto makeLabel = [dataPanel](const QString &name, const QString &caption) {
        auto *label = new QLabel(caption, dataPanel);
        label->setObjectName(name);
        return label;
    };
    // Every edit forces upper case; a maxLength of 0 or less leaves the control's own limit in
    // place.
    auto edit = [dataPanel, ds](const QString &name, const QString &field, int maxLength) {
        auto *e = new plat::DBEdit(ds, field, dataPanel);
        e->setObjectName(name);
        e->setCharCase(plat::DBEdit::CharCase::Upper);
        if (maxLength > 0)
            e->setMaxLength(maxLength);
        return e;
    };
    Label_Fornecedor = makeLabel(QStringLiteral("Label_Fornecedor"), QStringLiteral("Fornecedor"));
    DBT_NomeFornecedor = new plat::DBText(ds, QStringLiteral("NOME_FORNECEDOR"), dataPanel);
    DBT_NomeFornecedor->setObjectName(QStringLiteral("DBT_NomeFornecedor"));

    DBRG_FormaLancamento = new plat::DBRadioGroup(dataPanel, QStringLiteral("DBRG_FormaLancamento"),
                                                  QStringLiteral("Forma de Pagamento"));
    DBRG_FormaLancamento->setItems(
        {QStringLiteral("Depósito"), QStringLiteral("Boleto Bancário"), QStringLiteral("PIX")});
    // These values, not the captions, are what is stored in FORMA_LANCAMENTO and what enableFor
    // and QrBeforePost compare against.
    DBRG_FormaLancamento->setValues(
        {QStringLiteral("D"), QStringLiteral("B"), QStringLiteral("P")});
    DBRG_FormaLancamento->setColumns(3);
    DBRG_FormaLancamento->setDataSource(ds);
    DBRG_FormaLancamento->setDataField(QStringLiteral("FORMA_LANCAMENTO"));

    Label_Banco = makeLabel(QStringLiteral("Label_Banco"), QStringLiteral("Banco"));
    DBE_Banco = edit(QStringLiteral("DBE_Banco"), QStringLiteral("CODIGO_BANCO"), 3);
    DBE_Banco->setMaximumWidth(60);
    SB_Banco = new plat::ToolButton(dataPanel, QStringLiteral("SB_Banco"), QString(),
                                    QStringLiteral("Pesquisa Banco"));
    SB_Banco->setGlyph(plat::glyph(plat::Glyph::Find));
    DBT_DescricaoBanco = new plat::DBText(ds, QStringLiteral("DESCRICAO_BANCO"), dataPanel);
    DBT_DescricaoBanco->setObjectName(QStringLiteral("DBT_DescricaoBanco"));
    Label_Agencia = makeLabel(QStringLiteral("Label_Agencia"), QStringLiteral("Agência"));
    DBE_Agencia = edit(QStringLiteral("DBE_Agencia"), QStringLiteral("CODIGO_AGENCIA"), 10);
    Label_DigitoAgencia =
        makeLabel(QStringLiteral("Label_DigitoAgencia"), QStringLiteral("Digito"));
    DBE_DigitoAgencia =
        edit(QStringLiteral("DBE_DigitoAgencia"), QStringLiteral("DIGITO_AGENCIA"), 10);
    Label_Conta = makeLabel(QStringLiteral("Label_Conta"), QStringLiteral("Conta"));
    DBE_ContaCorrente =
        edit(QStringLiteral("DBE_ContaCorrente"), QStringLiteral("CONTA_CORRENTE_FORNECEDOR"), 20);
    Label_DigitoConta = makeLabel(QStringLiteral("Label_DigitoConta"), QStringLiteral("Digito"));
    DBE_DigitoConta =
        edit(QStringLiteral("DBE_DigitoConta"), QStringLiteral("DIGITO_CONTA_CORRENTE"), 10);

    DBRG_TipoChavePix = new plat::DBRadioGroup(dataPanel, QStringLiteral("DBRG_TipoChavePix"),
                                               QStringLiteral("Tipo Chave Pix"));
    DBRG_TipoChavePix->setItems({QStringLiteral("Telefone"), QStringLiteral("E-mail"),
                                 QStringLiteral("CPF/CNPJ"), QStringLiteral("Chave Aleatória")});
    // The item order matters: adjustPixKey indexes its length table by item index, so index 0 is
    // the phone type and index 3 the random key.
    DBRG_TipoChavePix->setValues(
        {QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"), QStringLiteral("04")});
    DBRG_TipoChavePix->setColumns(4);
    DBRG_TipoChavePix->setDataSource(ds);
    DBRG_TipoChavePix->setDataField(QStringLiteral("TIPO_CHAVE"));
    // Both PIX controls start disabled; enableFor turns them on only for the payment form "P".
    DBRG_TipoChavePix->setEnabled(false);
    Label_ChavePix = makeLabel(QStringLiteral("Label_ChavePix"), QStringLiteral("Chave Pix"));
    DBM_ChavePix = new plat::DBMemo(ds, QStringLiteral("CHAVE_PIX"), dataPanel);
    DBM_ChavePix->setObjectName(QStringLiteral("DBM_ChavePix"));
    DBM_ChavePix->setEnabled(false);
    // Sized to two text lines plus a margin.
    DBM_ChavePix->setFixedHeight(DBM_ChavePix->fontMetrics().lineSpacing() * 2 + 12);
    // Lets eventFilter screen the keys typed into the PIX key according to the key type.
    DBM_ChavePix->installEventFilter(this);

    for (plat::DBEdit *digitEdit : {DBE_DigitoAgencia, DBE_DigitoConta})
        digitEdit->setMaximumWidth(80);
    using namespace plat::layout;
    // clang-format off
    Grid{ColumnStretch{5, 1},
        Label_Fornecedor, Span(5, DBT_NomeFornecedor), br,
        Span(6, DBRG_FormaLancamento), br,
        Label_Banco, Span(5, Row{DBE_Banco, SB_Banco, Grow(DBT_DescricaoBanco)}), br,
        Label_Agencia, DBE_Agencia, Label_DigitoAgencia, DBE_DigitoAgencia, br,
        Label_Conta, DBE_ContaCorrente, Label_DigitoConta, DBE_DigitoConta, br,
        Span(6, DBRG_TipoChavePix), br,
        Label_ChavePix, Span(5, DBM_ChavePix),
    }.attachTo(dataPanel);
    Column{
        TabOCFornecedor,
        Grow(dataPanel),
    }.attachTo(clientArea());
    // clang-format on
    setClientSize(560, 420);

    plat::setTabOrder({DBE_Banco, DBE_Agencia, DBE_DigitoAgencia, DBE_ContaCorrente,
                       DBE_DigitoConta, DBM_ChavePix});

    SpB_Gravar->OnClick = [this](QObject *sender) { SpB_GravarClick(sender); };
    SB_Banco->OnClick = [this](QObject *sender) { SB_BancoClick(sender); };
    // Only a plain F3 opens the bank search; returning true marks the key as handled, and any
    // other key is left to the edit.
    DBE_Banco->OnKeyDown = [this](QObject *, QKeyEvent *key) {
        if (key->key() != Qt::Key_F3 || key->modifiers() != Qt::NoModifier)
            return false;
        SB_BancoClick(DBE_Banco);
        return true;
    };
    // This handler runs only for the user's tab changes, because every tab change made in code
    // happens under a QSignalBlocker.
    connect(TabOCFornecedor, &QTabBar::currentChanged, this,
            [this](int tab) { plat::guarded(this, [&] { switchTab(tab); }); });

    // A click changes the payment form, so the controls that form uses are re-enabled and the tab
    // counts as changed.
    DBRG_FormaLancamento->OnClick = [this](QObject *) {
        enableFor(DBRG_FormaLancamento->value());
        V_Alterou = true;
        V_IndiceAbaErro = TabOCFornecedor->currentIndex();
    };
    // Both handlers adjust the memo's enabled state and length. Only the click moves the focus to
    // the key, and it marks a change only when the memo can take that focus.
    DBRG_TipoChavePix->OnChange = [this](QObject *) { adjustPixKey(); };
    DBRG_TipoChavePix->OnClick = [this](QObject *) {
        adjustPixKey();
        if (DBM_ChavePix->isEnabled() && DBM_ChavePix->isVisible()) {
            DBM_ChavePix->setFocus();
            V_Alterou = true;
        }
    };

    // Entering and leaving each value tracks whether the tab changed.
    const struct {
        plat::DBEdit *edit;
        QString *oldValue;
        QString *newValue;
        const char *fieldName;
    } edits[] = {
        {DBE_Agencia, &Old_Agencia, &New_Agencia, "CODIGO_AGENCIA"},
        {DBE_DigitoAgencia, &Old_DigitoAgencia, &New_DigitoAgencia, "DIGITO_AGENCIA"},
        {DBE_ContaCorrente, &Old_ContaCorrente, &New_ContaCorrente, "CONTA_CORRENTE_FORNECEDOR"},
        {DBE_DigitoConta, &Old_DigitoConta, &New_DigitoConta, "DIGITO_CONTA_CORRENTE"},
    };
    // Each handler captures its own copies of the member pointers, so the local array can go out
    // of scope after the loop.
    for (const auto &e : edits) {
        QString *oldValue = e.oldValue;
        QString *newValue = e.newValue;
        const QString fieldName = QString::fromLatin1(e.fieldName);
        e.edit->OnEnter = [this, oldValue, fieldName](QObject *) {
            enterField(*oldValue, fieldName);
        };
        e.edit->OnExit = [this, oldValue, newValue, fieldName](QObject *) {
            leaveField(*oldValue, *newValue, fieldName);
        };
    }
    // The bank edit records its old value like the others, but its exit validates the code before
    // tracking the change.
    DBE_Banco->OnEnter = [this](QObject *) {
        enterField(Old_Banco, QStringLiteral("CODIGO_BANCO"));
    };
    DBE_Banco->OnExit = [this](QObject *sender) { DBE_BancoExit(sender); };
    // The PIX key uses an empty default rather than "0", so a null key compares as empty.
    DBM_ChavePix->OnEnter = [this](QObject *) {
        Old_ChavePix = fieldText(QStringLiteral("CHAVE_PIX"), QString());
    };
    DBM_ChavePix->OnExit = [this](QObject *) {
        New_ChavePix = fieldText(QStringLiteral("CHAVE_PIX"), QString());
        if (New_ChavePix != Old_ChavePix) {
            V_Alterou = true;
            V_IndiceAbaErro = TabOCFornecedor->currentIndex();
            Old_ChavePix = New_ChavePix;
        }
    };
}

void TF_CotacaoCompraDetalheFechamentoDadosBancarios::FormCreate(QObject *sender) {
    TF_Single_Form5::FormCreate(sender);
    // A change of where a supplier is paid is always logged.
    enableAuditLog();
}

// The blocker keeps the removals and additions from firing switchTab, which would save and reload
// once for each tab.
void TF_CotacaoCompraDetalheFechamentoDadosBancarios::setOrders(const QStringList &keys) {
    const QSignalBlocker blocker(TabOCFornecedor);
    while (TabOCFornecedor->count() > 0)
        TabOCFornecedor->removeTab(0);
    for (const QString &key : keys)
        TabOCFornecedor->addTab(key);
}

// A missing field and a null field both give ifNull. Its default "0" makes a null value and a
// literal "0" look alike in change tracking.
QString TF_CotacaoCompraDetalheFechamentoDadosBancarios::fieldText(const QString &fieldName,
                                                                   const QString &ifNull) const {
    const plat::Field *field = Qr_FornecedorDadosBancario->findField(fieldName);
    if (!field || field->isNull())
        return ifNull;
    return field->asString();
}

// The rights are read before loading, so CarregaDadosBancariosFornecedor sees NO_Update. Tab 0 is
// selected under a blocker so that no switchTab runs. The change flags are reset last, after
// loading.
void TF_CotacaoCompraDetalheFechamentoDadosBancarios::FormShow(QObject *sender) {
    TF_Single_Form5::FormShow(sender);
    NO_Update = loadRights().NO_Update;
    {
        const QSignalBlocker blocker(TabOCFornecedor);
        TabOCFornecedor->setCurrentIndex(0);
    }
    CarregaDadosBancariosFornecedor(0, QStringLiteral("N"));
    enableFor(fieldText(QStringLiteral("FORMA_LANCAMENTO"), QString()));
    V_Alterou = false;
    V_IndiceAbaErro = 0;
}

// Any flag other than "N" leaves the query untouched.
void TF_CotacaoCompraDetalheFechamentoDadosBancarios::CarregaDadosBancariosFornecedor(
    int tab, const QString &flag) {
    if (flag != QLatin1String("N"))
        return;
    // For a key such as "2026/15", left(4) gives "2026" and mid(5) gives "15".
    const QString key = TabOCFornecedor->tabText(tab);
    plat::Query &q = *Qr_FornecedorDadosBancario;
    // The query is closed first so that open runs again with the new parameters.
    q.close();
    q.paramByName(QStringLiteral("ano_ordem_compra")).setAsString(key.left(4));
    q.paramByName(QStringLiteral("numero_ordem_compra")).setAsString(key.mid(5).trimmed());
    // Without the update right the data are shown and cannot be changed.
    q.setReadOnly(NO_Update);
    q.open();
    // Edit mode is entered only for a writable query with a row; an order with no match leaves the
    // query browsing an empty set.
    if (!NO_Update && !q.isEmpty())
        q.edit();
}

// Runs on every open, so each newly loaded order starts unchanged, with each Old_ and New_ value
// equal to the field's text.
void TF_CotacaoCompraDetalheFechamentoDadosBancarios::QrAfterOpen(plat::Query &) {
    V_Alterou = false;
    Old_FormaLancamento = New_FormaLancamento = fieldText(QStringLiteral("FORMA_LANCAMENTO"));
    Old_Banco = New_Banco = fieldText(QStringLiteral("CODIGO_BANCO"));
    Old_Agencia = New_Agencia = fieldText(QStringLiteral("CODIGO_AGENCIA"));
    Old_DigitoAgencia = New_DigitoAgencia = fieldText(QStringLiteral("DIGITO_AGENCIA"));
    Old_ContaCorrente = New_ContaCorrente = fieldText(QStringLiteral("CONTA_CORRENTE_FORNECEDOR"));
    Old_DigitoConta = New_DigitoConta = fieldText(QStringLiteral("DIGITO_CONTA_CORRENTE"));
    Old_ChavePix = New_ChavePix = fieldText(QStringLiteral("CHAVE_PIX"), QString());
    Old_TipoChavePix = New_TipoChavePix = fieldText(QStringLiteral("TIPO_CHAVE"));
    enableFor(fieldText(QStringLiteral("FORMA_LANCAMENTO"), QString()));
}

// Only "P" enables the PIX type, and only "D" enables the four account edits. Any other form
// clears a chosen key type from the radio group, and also from the record while it is being
// edited. The bank edit and its search stay enabled for every form.
void TF_CotacaoCompraDetalheFechamentoDadosBancarios::enableFor(const QString &entryForm) {
    const bool pix = entryForm == QLatin1String("P");
    const bool deposit = entryForm == QLatin1String("D");
    DBRG_TipoChavePix->setEnabled(pix);
    if (!pix && DBRG_TipoChavePix->itemIndex() >= 0) {
        plat::Field *keyType = Qr_FornecedorDadosBancario->findField(QStringLiteral("TIPO_CHAVE"));
        if (keyType && Qr_FornecedorDadosBancario->isEditing())
            keyType->clear();
        DBRG_TipoChavePix->setItemIndex(-1);
    }
    adjustPixKey();
    for (plat::DBEdit *e : {DBE_Agencia, DBE_DigitoAgencia, DBE_ContaCorrente, DBE_DigitoConta}) {
        e->setEnabled(deposit);
        // A disabled account edit takes the palette's button colour as its background; an enabled
        // one takes the base colour.
        QPalette cores = e->palette();
        cores.setColor(QPalette::Base,
                       QApplication::palette().color(deposit ? QPalette::Base : QPalette::Button));
        e->setPalette(cores);
    }
    DBE_Banco->setEnabled(true);
    SB_Banco->setEnabled(true);
}

// The item index selects the memo's length: index 1 gives 77 and index 2 gives 14. With no item
// chosen (-1), the memo is disabled and keeps its last length.
void TF_CotacaoCompraDetalheFechamentoDadosBancarios::adjustPixKey() {
    static const int lengths[] = {14, 77, 14, 40};
    const int keyType = DBRG_TipoChavePix->itemIndex();
    DBM_ChavePix->setEnabled(keyType >= 0);
    if (keyType >= 0)
        DBM_ChavePix->setMaxLength(lengths[keyType]);
}

// Only key presses on the PIX memo are screened; everything else goes to the base class.
bool TF_CotacaoCompraDetalheFechamentoDadosBancarios::eventFilter(QObject *watched, QEvent *event) {
    if (watched != DBM_ChavePix || event->type() != QEvent::KeyPress)
        return TF_Single_Form5::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    const QString keyType = DBRG_TipoChavePix->value();
    const QString typed = key->text();
    // Control keys such as backspace produce empty or non-printable text, so they are never
    // swallowed below.
    const bool printable = !typed.isEmpty() && typed.at(0).isPrint();
    if ((keyType == QLatin1String("01") || keyType == QLatin1String("03")) && printable &&
        !(typed.size() == 1 && typed.at(0) >= u'0' && typed.at(0) <= u'9'))
        return true; // only digits (and backspace) for a phone or a tax number
    // When the memo holds a single digit before a printable key, "+55" is put in front. Typing "1"
    // and then "2" gives "+551" and then "+5512"; with the length of 14 this leaves room for 11
    // digits.
    if (keyType == QLatin1String("01") && printable) {
        const QString current = DBM_ChavePix->toPlainText();
        if (current.size() == 1 && current.at(0).isDigit()) {
            DBM_ChavePix->setPlainText(QStringLiteral("+55") + current);
            DBM_ChavePix->moveCursor(QTextCursor::End);
        }
    }
    return TF_Single_Form5::eventFilter(watched, event);
}

// Uses the "0" default, so a null field is remembered as "0".
void TF_CotacaoCompraDetalheFechamentoDadosBancarios::enterField(QString &oldValue,
                                                                 const QString &fieldName) {
    oldValue = fieldText(fieldName);
}

// The new value becomes the old one, so leaving the field again without editing it does not flag
// the tab a second time.
void TF_CotacaoCompraDetalheFechamentoDadosBancarios::leaveField(QString &oldValue,
                                                                 QString &newValue,
                                                                 const QString &fieldName) {
    newValue = fieldText(fieldName);
    if (newValue != oldValue) {
        V_Alterou = true;
        V_IndiceAbaErro = TabOCFornecedor->currentIndex();
        oldValue = newValue;
    }
}

// The F3 path bypasses the button, so the button's disabled state is checked here.
void TF_CotacaoCompraDetalheFechamentoDadosBancarios::SB_BancoClick(QObject *) {
    if (!SB_Banco->isEnabled())
        return;
    DBE_Banco->setFocus();
    const QVariant code = F_PesquisaGlobal2->Open(
        QStringLiteral("SELECT NOME AS \"Nome\", CODIGO_BANCO AS \"Código\" FROM DORVA_FIN.BANCO "
                       "ORDER BY NOME ASC"),
        2, 2, 1, pgWordSearch);
    // A null result or a read-only query leaves the record as it is.
    if (code.isNull() || Qr_FornecedorDadosBancario->isReadOnly())
        return;
    if (!Qr_FornecedorDadosBancario->isEditing())
        Qr_FornecedorDadosBancario->edit();
    Qr_FornecedorDadosBancario->fieldByName(QStringLiteral("CODIGO_BANCO")).setValue(code);
    // Runs the same validation and change tracking as leaving the edit by hand.
    DBE_BancoExit(DBE_Banco);
}

// An empty code, or one made only of zeros such as "000", clears the bank name. A code of digits
// is looked up by BuscaDescricao. Any other code, such as "A1", gets no name and is refused.
void TF_CotacaoCompraDetalheFechamentoDadosBancarios::DBE_BancoExit(QObject *) {
    plat::Query &q = *Qr_FornecedorDadosBancario;
    if (!q.isActive() || q.isEmpty())
        return;
    // The empty default lets a null code fall into the "no bank" branch instead of the "0" check.
    const QString code = fieldText(QStringLiteral("CODIGO_BANCO"), QString()).trimmed();
    bool isNumber = false;
    const double value = code.toDouble(&isNumber);
    const bool digitsOnly = QRegularExpression(QStringLiteral("^\\d+$")).match(code).hasMatch();
    // The name is written into the record only when the query is writable, switching it into edit
    // mode if needed.
    auto putDescription = [&q](const QVariant &name) {
        if (q.isReadOnly())
            return;
        if (!q.isEditing())
            q.edit();
        q.fieldByName(QStringLiteral("DESCRICAO_BANCO")).setValue(name);
    };
    if (!code.isEmpty() && !(isNumber && digitsOnly && value == 0)) {
        // A code that is no number names no bank.
        const QVariant name =
            digitsOnly ? BuscaDescricao(QStringLiteral("DORVA_FIN.BANCO"), QStringLiteral("NOME"),
                                        QStringLiteral("CODIGO_BANCO"), QString(), code)
                       : QVariant();
        if (name.isNull()) {
            putDescription(QVariant());
            plat::showError(BankNotFound);
            DBE_Banco->setFocus();
            // The exit ends here, before leaveField, so an unknown code is not recorded as a
            // change of the tab.
            plat::abort();
        }
        putDescription(name);
    } else {
        putDescription(QVariant());
    }
    leaveField(Old_Banco, New_Banco, QStringLiteral("CODIGO_BANCO"));
}

// Each branch requires what its payment form needs and clears the columns it does not use. A form
// other than "B", "D" or "P", an empty one included, is neither checked nor cleared.
void TF_CotacaoCompraDetalheFechamentoDadosBancarios::QrBeforePost(plat::Query &q) {
    // Every value is tested and stored trimmed.
    for (const char *column : PaymentColumns) {
        // Only values with leading or trailing spaces are written back.
        plat::Field &f = q.fieldByName(QLatin1String(column));
        const QString value = textOf(f.value());
        if (value.trimmed() != value)
            f.setAsString(value.trimmed());
    }
    auto value = [&q](const char *column) {
        return textOf(q.fieldByName(QLatin1String(column)).value()).trimmed();
    };
    auto clearFields = [&q](std::initializer_list<const char *> columns) {
        for (const char *c : columns)
            q.fieldByName(QLatin1String(c)).clear();
    };
    const QString forma = value("FORMA_LANCAMENTO");
    if (forma == QLatin1String("B")) {
        if (value("CODIGO_BANCO").isEmpty())
            refuse(
                QStringLiteral("Atenção! É obrigatório informar o Banco! Por favor, verifique!!"),
                DBE_Banco);
        clearFields({"CODIGO_AGENCIA", "DIGITO_AGENCIA", "CONTA_CORRENTE_FORNECEDOR",
                     "DIGITO_CONTA_CORRENTE", "TIPO_CHAVE", "CHAVE_PIX"});
    } else if (forma == QLatin1String("D")) {
        const struct {
            const char *column;
            const char *message;
            QWidget *control;
        } required[] = {
            {"CODIGO_BANCO", "Atenção! É obrigatório informar o Banco! Por favor, verifique!!",
             DBE_Banco},
            {"CODIGO_AGENCIA", "Atenção! É obrigatório informar a Agência! Por favor, verifique!!",
             DBE_Agencia},
            {"DIGITO_AGENCIA",
             "Atenção! É obrigatório informar o Digito da Agência! Por favor, verifique!!",
             DBE_DigitoAgencia},
            {"CONTA_CORRENTE_FORNECEDOR",
             "Atenção! É obrigatório informar a Conta! Por favor, verifique!!", DBE_ContaCorrente},
            {"DIGITO_CONTA_CORRENTE",
             "Atenção! É obrigatório informar o Digito da Conta! Por favor, verifique!!",
             DBE_DigitoConta},
        };
        // The columns are tested in the order listed, so only the first one missing is reported
        // and focused.
        for (const auto &e : required)
            if (value(e.column).isEmpty())
                refuse(QString::fromUtf8(e.message), e.control);
        clearFields({"TIPO_CHAVE", "CHAVE_PIX"});
    } else if (forma == QLatin1String("P")) {
        const QString keyType = value("TIPO_CHAVE");
        const QString key = value("CHAVE_PIX");
        if (keyType.isEmpty())
            refuse(QStringLiteral(
                       "Atenção! É obrigatório informar o Tipo Chave Pix! Por favor, verifique!!"),
                   DBRG_TipoChavePix);
        if (key.isEmpty())
            refuse(QStringLiteral(
                       "Atenção! É obrigatório informar a Chave Pix! Por favor, verifique!!"),
                   DBM_ChavePix);
        // An e-mail key only has to contain "@".
        if (keyType == QLatin1String("02") && !key.contains(u'@'))
            refuse(
                QStringLiteral("Padrão tipo chave E-mail está incorreto! Por favor, verifique!"));
        // A CPF/CNPJ key must be exactly 11 or 14 characters long after trimming.
        if (keyType == QLatin1String("03") && key.size() != 11 && key.size() != 14)
            refuse(
                QStringLiteral("Padrão tipo chave CPF/CNPJ está incorreto! Por favor, verifique!"));
        // A phone key is "+55" and its digits, however it was typed.
        if (keyType == QLatin1String("01") &&
            (key.size() < 14 ||
             !QRegularExpression(QStringLiteral("^\\+55\\d+$")).match(key).hasMatch()))
            refuse(
                QStringLiteral("Padrão tipo chave Telefone está incorreto! Por favor, verifique!"));
        clearFields({"CODIGO_AGENCIA", "DIGITO_AGENCIA", "CONTA_CORRENTE_FORNECEDOR",
                     "DIGITO_CONTA_CORRENTE"});
    }
}

// Each column whose value as loaded differs from the posted one adds "COLUMN: 'before' -> 'after'"
// to the audit text. Null and empty count as the same.
void TF_CotacaoCompraDetalheFechamentoDadosBancarios::QrAfterPost(plat::Query &q) {
    // What changed, old and new, for the audit entry.
    QStringList changes;
    for (const char *column : PaymentColumns) {
        const plat::Field &f = q.fieldByName(QLatin1String(column));
        const QString before = textOf(f.oldValue());
        const QString after = textOf(f.value());
        if (before != after)
            changes << QStringLiteral("%1: '%2' -> '%3'").arg(QLatin1String(column), before, after);
    }
    // The change and its audit entry are written together or not at all:
    // a payment is never redirected without a trace.
    try {
        // applyUpdates runs the modify SQL inside this transaction. The audit entry is written
        // only when at least one column differs.
        plat::TransactionScope transaction(*q.database(), plat::TransactionPolicy::Own);
        q.applyUpdates();
        if (!changes.isEmpty())
            writeAuditEntry(QStringLiteral("Fornecedor %1 - dados de pagamento alterados: %2")
                                .arg(q.fieldByName(QStringLiteral("CODIGO_FORNECEDOR")).asString(),
                                     changes.join(QStringLiteral("; "))),
                            QStringLiteral("UPDATE"), FormName);
        transaction.commit();
    } catch (...) {
        // On any failure the record goes back into edit mode and the error is passed on.
        // commitUpdates is skipped, so the cached change remains.
        q.edit();
        throw;
    }
    // Reached only after the commit; it settles the query's cached update.
    q.commitUpdates();
}

// Returns without posting when there is no open row or the user may not change it.
void TF_CotacaoCompraDetalheFechamentoDadosBancarios::saveRecord() {
    plat::Query &q = *Qr_FornecedorDadosBancario;
    if (!q.isActive() || q.isEmpty() || q.isReadOnly())
        return;
    // What is typed and not yet left reaches its field first.
    DS_FornecedorDadosBancario->updateRecord();
    if (!q.isEditing())
        q.edit();
    try {
        // The post runs QrBeforePost and then QrAfterPost; a refusal or database error from either
        // lands in the catch.
        q.post();
    } catch (...) {
        // Refused or not written: the data stay on screen for correction.
        if (!q.isEditing())
            q.edit();
        throw;
    }
}

// When the signal fires, the tab bar already shows the new tab. V_IndiceAbaErro still holds the
// tab where the last change was made, so a failed save returns there.
void TF_CotacaoCompraDetalheFechamentoDadosBancarios::switchTab(int tab) {
    if (V_Alterou) {
        try {
            saveRecord();
        } catch (...) {
            // The switch is cancelled: the previous tab with its data.
            const QSignalBlocker blocker(TabOCFornecedor);
            // Returning without loading keeps the unsaved record of that tab on screen for
            // correction.
            TabOCFornecedor->setCurrentIndex(V_IndiceAbaErro);
            return;
        }
    }
    CarregaDadosBancariosFornecedor(tab, QStringLiteral("N"));
}

// Without the update right the dialog just closes. Otherwise it saves the current tab, then
// selects, reloads and saves each tab from the first. A record that is posted unchanged writes no
// audit entry.
void TF_CotacaoCompraDetalheFechamentoDadosBancarios::SpB_GravarClick(QObject *) {
    if (NO_Update) {
        close();
        return;
    }
    saveRecord();
    for (int tab = 0; tab < TabOCFornecedor->count(); ++tab) {
        {
            const QSignalBlocker blocker(TabOCFornecedor);
            TabOCFornecedor->setCurrentIndex(tab);
        }
        CarregaDadosBancariosFornecedor(tab, QStringLiteral("N"));
        // An error here leaves the loop on the failing tab, with its record in edit mode, and the
        // dialog stays open.
        saveRecord();
    }
    close();
}
