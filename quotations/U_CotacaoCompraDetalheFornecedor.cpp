/*
 * Shows one supplier row for editing: code and tax id as read-only text, both names disabled once
 * shown, and phone, fax, e-mail and vendor as edits. The static AlteraParticipante opens the form
 * for the supplier code of a sheet column and edits the row through AlteraRegistro. It then has
 * the sheet keep the column's terms, reopens the column's header query and shows its name and
 * vendor again. Edits stay cached in Q_Fornecedor. Each post hands the row's id, code and four
 * contact fields to participantcontacts::write, and closing cancels any cached edit that was not
 * posted.
 */
#include "U_CotacaoCompraDetalheFornecedor.h"

#include "ParticipantContacts.h"
#include "SupplierColumn.h"
#include "U_CotacaoCompraDetalhe.h"
#include "U_DORVA.h"
#include "U_Datamodule_Library.h"
#include "data/Database.h"
#include "data/Query.h"
#include "dbcontrols/DBEdit.h"
#include "dbcontrols/DBText.h"
#include "dbcontrols/DataSource.h"
#include "lang/Translator.h"
#include "windows/MenuItem.h"
#include "windows/ToolButton.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>

namespace {

// One supplier row, chosen by :codigo_fornecedor, which AlteraParticipante binds before opening
// the query.
const char *const ParticipantSupplierSql =
    R"SQL(SELECT /*PRG #7371*/ ID_ENTIDADE, CODIGO_FORNECEDOR, CGC,
       RAZAO_SOCIAL, NOME_FANTASIA, FONE, FAX, E_MAIL, NOME_VENDEDOR
  FROM DORVA_MAT.FORNECEDOR
 WHERE CODIGO_FORNECEDOR = :codigo_fornecedor)SQL";

// Gives an empty string both when the query has no such field and when the field is null, so a
// null FAX and an absent FAX are written alike.
QString contactText(const plat::Query &q, const char *field) {
    const plat::Field *f = q.findField(QLatin1String(field));
    return f && !f->isNull() ? f->asString() : QString();
}

} // namespace

// Data sets come first because every control binds to DS_Fornecedor, and the translator comes last
// because it finds the labels by the object names buildControls gives them.
TF_CotacaoCompraDetalheFornecedor::TF_CotacaoCompraDetalheFornecedor(QWidget *parent)
    : TF_DetailGrid2(parent) {
    setObjectName(QStringLiteral("F_CotacaoCompraDetalheFornecedor"));
    setWindowTitle(QStringLiteral("Detalhes Participante"));
    setOpeningSize(plat::OpeningSize::Content);
    // The new-record button and its menu item are both hidden and disabled, so the form works only
    // on the row its query loads.
    B_Novo->hide();
    B_Novo->setEnabled(false);
    Novo1->setVisible(false);
    Novo1->setEnabled(false);
    buildDataSets();
    buildControls();
    buildTranslator();
}

void TF_CotacaoCompraDetalheFornecedor::buildDataSets() {
    Q_Fornecedor = new plat::Query(this);
    Q_Fornecedor->setObjectName(QStringLiteral("Q_Fornecedor"));
    Q_Fornecedor->setDatabaseName(DATA_BASE);
    Q_Fornecedor->setSql(QString::fromUtf8(ParticipantSupplierSql));
    // Typed values stay in the query until a post, and FormClose drops any that were not posted.
    Q_Fornecedor->setCachedUpdates(true);
    Q_Fornecedor->afterPost = [this](plat::Query &q) { Q_FornecedorAfterPost(q); };
    DS_Fornecedor = new plat::DataSource(Q_Fornecedor, this);
    DS_Fornecedor->setObjectName(QStringLiteral("DS_Fornecedor"));
}

void TF_CotacaoCompraDetalheFornecedor::buildControls() {
    QWidget *area = clientArea();
    // Edits are sized in widths of 'M', the read-only texts in widths of '0' plus 12 pixels: with
    // a 7-pixel '0', CGC's 14 digits get 7 × 14 + 12 = 110 pixels.
    const QFontMetrics metrics = fontMetrics();
    const int letter = metrics.horizontalAdvance(QLatin1Char('M'));
    auto label = [area](const char *name, const QString &text) {
        auto *l = new QLabel(text, area);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    auto text = [&](const char *name, const char *field, int characters) {
        auto *t = new plat::DBText(DS_Fornecedor, QLatin1String(field), area);
        t->setObjectName(QLatin1String(name));
        t->setFrameShape(QFrame::StyledPanel);
        t->setMinimumWidth(metrics.horizontalAdvance(QLatin1Char('0')) * characters + 12);
        return t;
    };
    // The length caps what can be typed, while the shown count only sets the minimum width:
    // RAZAO_SOCIAL takes 100 characters but is laid out 30 'M' wide.
    auto edit = [&](const char *name, const char *field, int length, int shown,
                    plat::DBEdit::CharCase charCase) {
        auto *e = new plat::DBEdit(DS_Fornecedor, QLatin1String(field), area);
        e->setObjectName(QLatin1String(name));
        e->setMaxLength(length);
        e->setCharCase(charCase);
        e->setMinimumWidth(letter * shown);
        return e;
    };
    using Case = plat::DBEdit::CharCase;
    DBText1 = text("DBText1", "CODIGO_FORNECEDOR", 10);
    DBText2 = text("DBText2", "CGC", 14);
    DBEdit1 = edit("DBEdit1", "RAZAO_SOCIAL", 100, 30, Case::Upper);
    DBEdit2 = edit("DBEdit2", "NOME_FANTASIA", 60, 30, Case::Upper);
    DBEdit3 = edit("DBEdit3", "FONE", 15, 10, Case::Normal);
    DBEdit6 = edit("DBEdit6", "FAX", 15, 10, Case::Normal);
    DBEdit4 = edit("DBEdit4", "E_MAIL", 100, 30, Case::Lower);
    DBEdit5 = edit("DBEdit5", "NOME_VENDEDOR", 60, 30, Case::Upper);

    // Four columns: code with CNPJ and phone with fax share a row, and the long text fields span
    // columns 1 to 3.
    auto *grid = new QGridLayout(area);
    grid->setContentsMargins(12, 10, 12, 10);
    grid->setHorizontalSpacing(8);
    grid->addWidget(label("Label1", QStringLiteral("Código")), 0, 0);
    grid->addWidget(DBText1, 0, 1, Qt::AlignLeft);
    grid->addWidget(label("Label2", QStringLiteral("CNPJ")), 0, 2, Qt::AlignRight);
    grid->addWidget(DBText2, 0, 3, Qt::AlignLeft);
    grid->addWidget(label("Label3", QStringLiteral("Razão Social")), 1, 0);
    grid->addWidget(DBEdit1, 1, 1, 1, 3);
    grid->addWidget(label("Label4", QStringLiteral("Nome Fantasia")), 2, 0);
    grid->addWidget(DBEdit2, 2, 1, 1, 3);
    grid->addWidget(label("Label5", QStringLiteral("Telefone")), 3, 0);
    grid->addWidget(DBEdit3, 3, 1, Qt::AlignLeft);
    grid->addWidget(label("Label6", QStringLiteral("Fax")), 3, 2, Qt::AlignRight);
    grid->addWidget(DBEdit6, 3, 3, Qt::AlignLeft);
    grid->addWidget(label("Label7", QStringLiteral("E-Mail")), 4, 0);
    grid->addWidget(DBEdit4, 4, 1, 1, 3);
    grid->addWidget(label("Label8", QStringLiteral("Vendedor")), 5, 0);
    grid->addWidget(DBEdit5, 5, 1, 1, 3);
    // Column 3 takes any extra width, and the empty row 6 takes any extra height, so the rows stay
    // packed at the top.
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(6, 1);
    // The tab chain runs from phone through fax and e-mail to vendor.
    setTabOrder(DBEdit3, DBEdit6);
    setTabOrder(DBEdit6, DBEdit4);
    setTabOrder(DBEdit4, DBEdit5);
}

void TF_CotacaoCompraDetalheFornecedor::buildTranslator() {
    siLang_F_CotacaoCompraDetalheFornecedor = new plat::Translator(this, MainLangDispatcher());
    plat::Translator &t = *siLang_F_CotacaoCompraDetalheFornecedor;
    t.setObjectName(QStringLiteral("siLang_F_CotacaoCompraDetalheFornecedor"));
    // An empty object name targets the form itself, and the three texts are given in the order
    // Portuguese, Spanish, English.
    t.addProperty(QString(), "windowTitle",
                  {QStringLiteral("Detalhes Participante"), QStringLiteral("Detalles Participante"),
                   QStringLiteral("Participant Details")});
    const QList<QStringList> captions = {
        {"Label1", "Código", "Código", "Code"},
        {"Label2", "CNPJ", "CNPJ", "Tax ID"},
        {"Label3", "Razão Social", "Razón Social", "Company Name"},
        {"Label4", "Nome Fantasia", "Nombre Comercial", "Trade Name"},
        {"Label5", "Telefone", "Teléfono", "Phone"},
        {"Label6", "Fax", "Fax", "Fax No."},
        {"Label7", "E-Mail", "Correo", "Email"},
        {"Label8", "Vendedor", "Vendedor", "Salesperson"},
    };
    // In each row the first entry is the label's object name and the rest are its three texts.
    for (const QStringList &c : captions)
        t.addCaption(c.first(), c.mid(1));
    t.apply();
}

void TF_CotacaoCompraDetalheFornecedor::FormCreate(QObject *sender) {
    TF_DetailGrid2::FormCreate(sender);
    // Set after the base FormCreate has run, so the first field for tabbing is the company-name
    // edit.
    FirstTabField = DBEdit1;
}

void TF_CotacaoCompraDetalheFornecedor::FormShow(QObject *sender) {
    // The base FormShow runs first, so the disabling and colouring below come after whatever state
    // it sets.
    TF_DetailGrid2::FormShow(sender);
    // The names are the entity's and its roles' own: shown, never typed.
    const QColor menu = QApplication::palette().color(QPalette::Button);
    for (plat::DBEdit *name : {DBEdit1, DBEdit2}) {
        name->setEnabled(false);
        QPalette palette = name->palette();
        palette.setColor(QPalette::Base, menu);
        name->setPalette(palette);
    }
    // Focus moves to the vendor only when its edit is enabled.
    if (DBEdit5->isEnabled())
        DBEdit5->setFocus();
}

// Only an active query can hold cached updates, so the cancel is skipped when the query is closed.
void TF_CotacaoCompraDetalheFornecedor::FormClose(QObject *sender, plat::CloseAction &action) {
    // What was typed without "Grava" goes, without a question.
    if (Q_Fornecedor->isActive())
        Q_Fornecedor->cancelUpdates();
    TF_Global_Form::FormClose(sender, action);
}

// Builds the contacts from the posted row: the id and the code go through currentValue, and the
// text fields through contactText, so nulls become empty strings. They are written through the
// query's own database.
void TF_CotacaoCompraDetalheFornecedor::Q_FornecedorAfterPost(plat::Query &q) {
    participantcontacts::Contacts contacts;
    contacts.idEntidade = TF_CotacaoCompraDetalhe::currentValue(&q, QStringLiteral("ID_ENTIDADE"));
    contacts.supplierCode =
        TF_CotacaoCompraDetalhe::currentValue(&q, QStringLiteral("CODIGO_FORNECEDOR"));
    contacts.phone = contactText(q, "FONE");
    contacts.fax = contactText(q, "FAX");
    contacts.eMail = contactText(q, "E_MAIL");
    contacts.sellerName = contactText(q, "NOME_VENDEDOR");
    participantcontacts::write(*q.database(), contacts);
}

void TF_CotacaoCompraDetalheFornecedor::AlteraParticipante(TF_CotacaoCompraDetalhe &sheetForm,
                                                           sheet::SupplierColumn *column) {
    // Nothing happens without a column or when the column's header query is closed or has no row.
    if (!column || !column->Q_Fornecedor->isActive() || column->Q_Fornecedor->isEmpty())
        return;
    plat::Query &cabecalho = *column->Q_Fornecedor;
    {
        // The braces hold the form only for the edit; the header is refreshed only after
        // AlteraRegistro returns and the block is left.
        auto form = plat::makeForm<TF_CotacaoCompraDetalheFornecedor>(&sheetForm);
        plat::Query &q = *form->Q_Fornecedor;
        q.paramByName(QStringLiteral("codigo_fornecedor"))
            .setValue(TF_CotacaoCompraDetalhe::currentValue(&cabecalho,
                                                            QStringLiteral("CODIGO_FORNECEDOR")));
        q.open();
        form->AlteraRegistro(q);
    }
    // A change of the column's terms typed before is kept, then the header
    // shows what the supplier's row holds now.
    sheetForm.AtualizaDadosFornecedor(column->number());
    // Closing and reopening reruns the header query, which names its fields
    // RAZAO_SOCIAL_FORNECEDOR and VENDEDOR rather than the detail's names.
    cabecalho.close();
    cabecalho.open();
    column->txtRazaoFornecedor->setText(contactText(cabecalho, "RAZAO_SOCIAL_FORNECEDOR"));
    // The tooltip repeats the full company name.
    column->txtRazaoFornecedor->setToolTip(column->txtRazaoFornecedor->text());
    column->txtVendedorFornecedor->setText(contactText(cabecalho, "VENDEDOR"));
}
