/*
 * Lets the user filter purchase requisitions by company, date period, material and a (year,
 * number) range, lists the matches in a read-only grid, and previews or prints a report of the
 * rows they select. SpeedButton2Click fills Q_Solicitacao's parameters from the controls and opens
 * it. The grid's multi-row selection is then what prepareReport reads: it collects each selected
 * row's SEQUENCIAL_SOLICITACAO and narrows the report's statement to those values. The search
 * buttons fill the code fields through the shared search dialog, and each field exit shows the
 * code's description beside it. A report can only be made after a query has run and at least one
 * row is selected; otherwise prepareReport refuses.
 */
#include "U_Historico_Consumo_Compras.h"

#include "C_PesquisaGlobal.h"
#include "U_DORVA.h"
#include "U_Rel_Historico_Consumo_Compras.h"
#include "app/Application.h"
#include "app/Error.h"
#include "data/Query.h"
#include "dbcontrols/DBDateEdit.h"
#include "dbcontrols/DBEdit.h"
#include "dbcontrols/DataSource.h"
#include "dialect/Dialect.h"
#include "grids/DBGrid.h"
#include "grids/GridColumn.h"
#include "reports/ReportPreview.h"
#include "reports/ReportPreviewDialog.h"
#include "reports/ReportPrinter.h"
#include "windows/Glyphs.h"
#include "windows/LayoutBuilder.h"
#include "windows/MenuItem.h"
#include "windows/MessageBox.h"
#include "windows/ToolButton.h"

#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>

// Cleared by the destructor only while it still points at the instance being destroyed.
TF_Historico_Consumo_Compras *F_Historico_Consumo_Compras = nullptr;

namespace {

// The range clamps whatever is typed. Without arrow buttons the value is changed only by typing.
QSpinBox *integerBox(QWidget *parent, const char *name, int minimum, int maximum, int value) {
    auto *s = new QSpinBox(parent);
    s->setObjectName(QLatin1String(name));
    s->setRange(minimum, maximum);
    s->setValue(value);
    s->setButtonSymbols(QAbstractSpinBox::NoButtons);
    s->setAlignment(Qt::AlignRight);
    return s;
}

// Reuses the one global search dialog: its query is closed before its statement is replaced.
// resultColumn counts from 1, so the company search passes 1 to get its first column (the code)
// and the material search passes 2 to get its second (also the code). Callers treat a null result
// as nothing chosen.
QVariant search(const QStringList &sql, int resultColumn) {
    TF_PesquisaGlobal &dialog = *F_PesquisaGlobal;
    dialog.Query->close();
    dialog.Query->sql() = sql;
    dialog.ResultField = resultColumn;
    dialog.WordSearch = true;
    return dialog.Open();
}

} // namespace

TF_Historico_Consumo_Compras::TF_Historico_Consumo_Compras(QWidget *parent)
    : TF_Print_Form(parent) {
    setObjectName(QStringLiteral("F_Historico_Consumo_Compras"));
    setWindowTitle(QStringLiteral("Consulta e Impressão de Solicitações de Compra"));
    setBorderStyle(plat::BorderStyle::Sizeable);

    Q_Solicitacao = new plat::Query(this);
    Q_Solicitacao->setObjectName(QStringLiteral("Q_Solicitacao"));
    Q_Solicitacao->setDatabaseName(DATA_BASE);
    using plat::dialect::decodeZero;
    // An empty code field is sent as 0 (see SpeedButton2Click), and decodeZero is given the column
    // itself as the alternative, so that comparison then holds for any row. TRUNC drops the time
    // of day, so requisitions from the whole final day are included. SEQUENCIAL_SOLICITACAO joins
    // the digits of year and number (2023 and 45 give 202345); it is the key that prepareReport
    // hands to the report.
    Q_Solicitacao->sql() = QStringList{
        QStringLiteral("SELECT /*PRG 1679*/ SOLICITACAO_COMPRA.ANO_SOLICITACAO,"),
        QStringLiteral(
            "       SOLICITACAO_COMPRA.NUMERO_SOLICITACAO, SOLICITACAO_COMPRA.CODIGO_EMPRESA,"),
        QStringLiteral(
            "       SOLICITACAO_COMPRA.CODIGO_MATERIAL, SUBSTR(MATERIAL.NOME,1,40) MATERIAL,"),
        QStringLiteral("       SOLICITACAO_COMPRA.DATA,"),
        QStringLiteral("       TO_NUMBER(TO_CHAR(SOLICITACAO_COMPRA.ANO_SOLICITACAO) ||"),
        QStringLiteral("                 TO_CHAR(SOLICITACAO_COMPRA.NUMERO_SOLICITACAO)) "
                       "SEQUENCIAL_SOLICITACAO"),
        QStringLiteral("  FROM DORVA_MAT.SOLICITACAO_COMPRA, DORVA_MAT.MATERIAL"),
        QStringLiteral(" WHERE MATERIAL.CODIGO_MATERIAL = SOLICITACAO_COMPRA.CODIGO_MATERIAL"),
        QStringLiteral(
            "   AND TRUNC(SOLICITACAO_COMPRA.DATA) BETWEEN :data_inicial AND :data_final"),
        QStringLiteral("   AND SOLICITACAO_COMPRA.CODIGO_MATERIAL = ") +
            decodeZero(QStringLiteral("material"),
                       QStringLiteral("SOLICITACAO_COMPRA.CODIGO_MATERIAL")),
        QStringLiteral("   AND SOLICITACAO_COMPRA.CODIGO_EMPRESA = ") +
            decodeZero(QStringLiteral("CODIGO_EMPRESA"),
                       QStringLiteral("SOLICITACAO_COMPRA.CODIGO_EMPRESA")),
        // The range compares (year, number) pairs, not their digits run together.
        QStringLiteral(
            "   AND (SOLICITACAO_COMPRA.ANO_SOLICITACAO, SOLICITACAO_COMPRA.NUMERO_SOLICITACAO)"),
        QStringLiteral(
            "       >= (CAST(:ano_inicial AS NUMERIC), CAST(:numero_inicial AS NUMERIC))"),
        QStringLiteral(
            "   AND (SOLICITACAO_COMPRA.ANO_SOLICITACAO, SOLICITACAO_COMPRA.NUMERO_SOLICITACAO)"),
        QStringLiteral("       <= (CAST(:ano_final AS NUMERIC), CAST(:numero_final AS NUMERIC))"),
        QStringLiteral("   AND DORVA.PERMISSAO_EMPRESA(SOLICITACAO_COMPRA.CODIGO_EMPRESA) = 1"),
        QStringLiteral(
            " ORDER BY SOLICITACAO_COMPRA.CODIGO_EMPRESA, SOLICITACAO_COMPRA.ANO_SOLICITACAO,"),
        QStringLiteral(
            "          SOLICITACAO_COMPRA.NUMERO_SOLICITACAO, SOLICITACAO_COMPRA.CODIGO_MATERIAL,"),
        QStringLiteral("          MATERIAL.NOME, SOLICITACAO_COMPRA.DATA")};
    DS_Solicitacao = new plat::DataSource(Q_Solicitacao, this);
    DS_Solicitacao->setObjectName(QStringLiteral("DS_Solicitacao"));

    QWidget *area = clientArea();
    auto makeLabel = [&](const QString &text, const char *name) {
        auto *l = new QLabel(text, area);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    auto searchButton = [&](const char *name) {
        auto *b = new plat::ToolButton(area, QLatin1String(name), QString());
        b->setGlyph(plat::glyph(plat::Glyph::Find));
        b->setDesignSize({24, 22});
        return b;
    };
    // Sizes an edit to its sample text plus 16 pixels, so a code of that many digits fits.
    auto widthOf = [](QWidget *w, const QString &sample) {
        w->setFixedWidth(w->fontMetrics().horizontalAdvance(sample) + 16);
    };
    Edit2 = new plat::DBEdit(area);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    widthOf(Edit2, QStringLiteral("00000"));
    b_Empresa = searchButton("b_Empresa");
    Label8 = makeLabel(QStringLiteral("< Todas >"), "Label8");
    DateEdit1 = new plat::DBDateEdit(area);
    DateEdit1->setObjectName(QStringLiteral("DateEdit1"));
    DateEdit2 = new plat::DBDateEdit(area);
    DateEdit2->setObjectName(QStringLiteral("DateEdit2"));
    Edit1 = new plat::DBEdit(area);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    widthOf(Edit1, QStringLiteral("0000000000"));
    b_material = searchButton("b_material");
    Label4 = makeLabel(QStringLiteral("< Todas >"), "Label4");
    // With these defaults the range runs from 2000/0 to 2000/999999, that is every requisition of
    // 2000, until the user changes the boxes.
    Edit_Ano_Sol_Inicial = integerBox(area, "Edit_Ano_Sol_Inicial", 1999, 9999, 2000);
    Edit_Numero_Sol_Inicial = integerBox(area, "Edit_Numero_Sol_Inicial", 0, 999999, 0);
    Edit_Ano_Sol_Final = integerBox(area, "Edit_Ano_Sol_Final", 1999, 9999, 2000);
    Edit_Numero_Sol_Final = integerBox(area, "Edit_Numero_Sol_Final", 0, 999999, 999999);
    for (QSpinBox *s : {Edit_Ano_Sol_Inicial, Edit_Ano_Sol_Final})
        widthOf(s, QStringLiteral("00000"));
    for (QSpinBox *s : {Edit_Numero_Sol_Inicial, Edit_Numero_Sol_Final})
        widthOf(s, QStringLiteral("0000000"));
    SpeedButton2 = new plat::ToolButton(area, QStringLiteral("SpeedButton2"), QString(),
                                        QStringLiteral("Executar consulta"));
    SpeedButton2->setGlyph(plat::glyph(plat::Glyph::Find));
    SpeedButton2->setDesignSize({30, 26});
    Button1 = new QPushButton(QStringLiteral("Selecionar tudo ..."), area);
    Button1->setObjectName(QStringLiteral("Button1"));
    // Stays disabled until a query has been run; SpeedButton2Click enables it.
    Button1->setEnabled(false);

    DBGrid1 = new plat::DBGrid(area, QStringLiteral("DBGrid1"));
    DBGrid1->setDataSet(Q_Solicitacao);
    DBGrid1->setReadOnly(true);
    // Extended selection lets the user pick several rows, and the selection is what the report
    // prints.
    DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    const struct {
        const char *field;
        const char *caption;
    } columns[] = {{"CODIGO_EMPRESA", "Empresa"},     {"ANO_SOLICITACAO", "Ano Sol."},
                   {"NUMERO_SOLICITACAO", "Nº Sol."}, {"CODIGO_MATERIAL", "Material"},
                   {"MATERIAL", "Descrição"},         {"DATA", "Data"}};
    for (const auto &c : columns) {
        const QString field = QString::fromLatin1(c.field);
        // Each column is named "DBGrid1" followed by its field, e.g. "DBGrid1CODIGO_EMPRESA".
        // Captions are read as UTF-8 because "Nº Sol." and "Descrição" are not ASCII.
        DBGrid1->createColumn(QStringLiteral("DBGrid1") + field, field,
                              QString::fromUtf8(c.caption));
    }
    DBGrid1->columnByField(QStringLiteral("DATA"))->setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    DBGrid1->columnByField(QStringLiteral("MATERIAL"))->setWidth(260);

    using namespace plat::layout;
    // clang-format off
    Column{Margins{6, 6, 6, 6},
        Grid{ColumnStretch{1, 1},
            makeLabel(QStringLiteral("Empresa"), "Label1"),
                Row{Edit2, b_Empresa, Label8, st}, br,
            makeLabel(QStringLiteral("Período"), "Label2"),
                Row{DateEdit1, makeLabel(QStringLiteral("a"), "Label3"), DateEdit2, st}, br,
            makeLabel(QStringLiteral("Material"), "Label5"),
                Row{Edit1, b_material, Label4, st}, br,
            makeLabel(QStringLiteral("Solicitações"), "Label6"),
                Row{Edit_Ano_Sol_Inicial, makeLabel(QStringLiteral("/"), "Label9"),
                    Edit_Numero_Sol_Inicial, makeLabel(QStringLiteral("a"), "Label7"),
                    Edit_Ano_Sol_Final, makeLabel(QStringLiteral("/"), "Label10"),
                    Edit_Numero_Sol_Final, SpeedButton2, Button1, st},
        },
        Grow(DBGrid1),
    }.attachTo(area);
    // clang-format on

    B_Visualiza->OnClick = [this](QObject *sender) { Imprime_Relatorio(sender); };
    // Both report buttons share one handler, which tells preview from print by the sender. The
    // menu entries below click the buttons instead of calling the handler directly.
    B_Imprime->OnClick = [this](QObject *sender) { Imprime_Relatorio(sender); };
    Visualiza1->OnClick = [this](QObject *) { B_Visualiza->click(); };
    Imprime1->OnClick = [this](QObject *) { B_Imprime->click(); };
    Sair1->OnClick = [this](QObject *) { B_Sair->click(); };
    SpeedButton2->OnClick = [this](QObject *sender) { SpeedButton2Click(sender); };
    connect(Button1, &QPushButton::clicked, this,
            [this] { plat::guarded(this, [&] { Button1Click(Button1); }); });
    b_Empresa->OnClick = [this](QObject *sender) { b_EmpresaClick(sender); };
    b_material->OnClick = [this](QObject *sender) { b_materialClick(sender); };
    Edit1->OnExit = [this](QObject *sender) { Edit1Exit(sender); };
    Edit2->OnExit = [this](QObject *sender) { Edit2Exit(sender); };
    // Only a plain F3 in a code field clicks that field's search button and consumes the key. Any
    // other key, or F3 with a modifier, returns false and passes on.
    const QList<QPair<plat::DBEdit *, plat::ToolButton *>> f3 = {{Edit1, b_material},
                                                                 {Edit2, b_Empresa}};
    for (const auto &[field, button] : f3)
        field->OnKeyDown = [button](QObject *, QKeyEvent *key) {
            if (key->key() != Qt::Key_F3 || key->modifiers() != Qt::NoModifier)
                return false;
            button->click();
            return true;
        };
    setClientSize(760, 480);
}

// Another instance may since have taken the global, so it is cleared only when it points at this
// one.
TF_Historico_Consumo_Compras::~TF_Historico_Consumo_Compras() {
    if (F_Historico_Consumo_Compras == this)
        F_Historico_Consumo_Compras = nullptr;
}

// Equal dates are accepted; only a missing date or a final date earlier than the initial one is
// refused. plat::abort stops the handler after the error box, so the query is left as it was.
void TF_Historico_Consumo_Compras::SpeedButton2Click(QObject *) {
    if (DateEdit1->isEmpty() || DateEdit2->isEmpty()) {
        plat::showError(QStringLiteral("Data Inicial ou Data Final não pode ser nula !"));
        DateEdit1->setFocus();
        plat::abort();
    }
    if (DateEdit2->date() < DateEdit1->date()) {
        plat::showError(QStringLiteral("Data Inicial não pode ser maior que Data Final !"));
        DateEdit1->setFocus();
        plat::abort();
    }
    plat::Query &q = *Q_Solicitacao;
    // The query is closed before its parameters are rebound, so the new values take effect when it
    // reopens.
    q.close();
    q.paramByName(QStringLiteral("data_inicial")).setAsDate(DateEdit1->date());
    q.paramByName(QStringLiteral("data_final")).setAsDate(DateEdit2->date());
    // An empty or non-numeric code converts to 0, which the statement's decodeZero turns into "any
    // material" (and, on the next line, "any company").
    q.paramByName(QStringLiteral("material")).setValue(Edit1->text().trimmed().toLongLong());
    q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(Edit2->text().trimmed().toLongLong());
    q.paramByName(QStringLiteral("ano_inicial")).setValue(Edit_Ano_Sol_Inicial->value());
    q.paramByName(QStringLiteral("numero_inicial")).setValue(Edit_Numero_Sol_Inicial->value());
    q.paramByName(QStringLiteral("ano_final")).setValue(Edit_Ano_Sol_Final->value());
    q.paramByName(QStringLiteral("numero_final")).setValue(Edit_Numero_Sol_Final->value());
    q.open();
    // Rows are chosen by the user: the current one is not chosen by itself.
    DBGrid1->clearSelection();
    Button1->setEnabled(true);
}

void TF_Historico_Consumo_Compras::Button1Click(QObject *) {
    DBGrid1->selectAll();
}

// Returns an empty list when the grid has no selection model yet. The rows are sorted so they are
// read in grid order, whatever order the user clicked them in.
QList<int> TF_Historico_Consumo_Compras::selectedRows() const {
    QList<int> rows;
    if (!DBGrid1->selectionModel())
        return rows;
    for (const QModelIndex &index : DBGrid1->selectionModel()->selectedRows())
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

plat::FormPtr<TF_Rel_Historico_Consumo_Compras> TF_Historico_Consumo_Compras::prepareReport() {
    // An inactive query counts as no selection, so the refusal below also covers "no query run
    // yet".
    const QList<int> rows = Q_Solicitacao->isActive() ? selectedRows() : QList<int>();
    if (rows.isEmpty()) {
        plat::showError(QStringLiteral("É necessário selecionar as solicitações !"));
        DBGrid1->setFocus();
        plat::abort();
    }
    const int column = Q_Solicitacao->fieldByName(QStringLiteral("SEQUENCIAL_SOLICITACAO")).index();
    QStringList sequentials;
    // The sequential arrives as a number and goes through qint64 to drop any fraction, so 202345.0
    // becomes "202345".
    for (int row : rows)
        sequentials << QString::number(qint64(Q_Solicitacao->valueAt(row, column).toDouble()));
    auto report = plat::makeForm<TF_Rel_Historico_Consumo_Compras>(&plat::Application::instance());
    // The report's base statement is captured on the first report only, so each later report
    // appends its IN list to that base rather than to the previous one.
    if (sql_test.isEmpty())
        sql_test = report->Q_Relatorio->sql();
    report->Q_Relatorio->sql() =
        sql_test + QStringList{QStringLiteral("AND SEQUENCIAL_SOLICITACAO IN (") +
                                   sequentials.join(u',') + u')',
                               QStringLiteral(" ORDER BY V.CODIGO_EMPRESA, V.ANO_SOLICITACAO, "
                                              "V.NUMERO_SOLICITACAO")};
    report->Q_Relatorio->open();
    // The report's lists are opened for the first report row's material, or for a null value when
    // the report found no rows.
    report->openLists(
        report->Q_Relatorio->isEmpty()
            ? QVariant()
            : report->Q_Relatorio->fieldByName(QStringLiteral("CODIGO_MATERIAL")).value());
    return report;
}

// Printing is chosen only when the sender is B_Imprime or Imprime1; any other sender previews.
// When printing, cancelling the print dialog returns before any report is built.
void TF_Historico_Consumo_Compras::Imprime_Relatorio(QObject *sender) {
    const bool printing = sender == B_Imprime || sender == static_cast<QObject *>(Imprime1);
    if (printing && PrintDialog1()->exec() != QDialog::Accepted)
        return;
    auto report = prepareReport();
    if (!printing) {
        // The preview is modal and opens maximized at 80% zoom; the method returns once it is
        // closed.
        plat::ReportPreviewDialog dialog(report->prepare(), this);
        dialog.setObjectName(QStringLiteral("PreviewHistoricoConsumo"));
        dialog.preview()->setZoom(0.8);
        dialog.setWindowState(Qt::WindowMaximized);
        dialog.exec();
        return;
    }
    QPrinter &printer = *PrintDialog1()->printer();
    // A file standing in for the printer (a machine without one) takes it.
    if (const QString file = plat::ReportPrinter::outputFile(); !file.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
    }
    plat::ReportPrinter::print(report->prepare(), printer);
}

// Focus moves to the code field before the dialog opens. Only companies for which
// permissao_empresa gives 1 are offered, ordered by name. On a choice the code is written to the
// field and Edit2Exit is called directly to refresh the name; with no choice the field is left
// unchanged.
void TF_Historico_Consumo_Compras::b_EmpresaClick(QObject *) {
    Edit2->setFocus();
    const QVariant chosen = search(
        {QStringLiteral("select codigo_empresa \"Codigo Empresa\", razao_social \"Razão Social\" "
                        "from dorva_fis.empresa"),
         QStringLiteral(" where dorva.permissao_empresa(empresa.codigo_empresa) = 1 "),
         QStringLiteral(" and razao_social like :WordSearch"),
         QStringLiteral(" order by razao_social")},
        1);
    if (chosen.isNull())
        return;
    Edit2->setText(chosen.toString());
    Edit2Exit(Edit2);
}

// The material search returns its second column, the code. As with the company search, the field's
// exit handler is called directly after a choice so the description follows.
void TF_Historico_Consumo_Compras::b_materialClick(QObject *) {
    Edit1->setFocus();
    const QVariant chosen =
        search({QStringLiteral("select substr(nome,1,60) \"Material\", codigo_material \"Código\" "
                               "from DORVA_MAT.Material"),
                QStringLiteral("Where nome like :WordSearch")},
               2);
    if (chosen.isNull())
        return;
    Edit1->setText(chosen.toString());
    Edit1Exit(Edit1);
}

void TF_Historico_Consumo_Compras::Edit1Exit(QObject *) {
    const QString code = Edit1->text().trimmed();
    Label4->setText(code.isEmpty()
                        ? QStringLiteral("< Todos >")
                        : BuscaDescricao(QStringLiteral("DORVA_MAT.MATERIAL"),
                                         QStringLiteral("substr(nome,1,60)"),
                                         QStringLiteral("codigo_material"), QString(), code)
                              .toString());
}

// An empty field means every company and shows "< Todas >"; otherwise the label shows the
// company's corporate name.
void TF_Historico_Consumo_Compras::Edit2Exit(QObject *) {
    const QString code = Edit2->text().trimmed();
    Label8->setText(code.isEmpty()
                        ? QStringLiteral("< Todas >")
                        : BuscaDescricao(QStringLiteral("DORVA_FIS.EMPRESA"),
                                         QStringLiteral("Razao_social"),
                                         QStringLiteral("Codigo_Empresa"), QString(), code)
                              .toString());
}
