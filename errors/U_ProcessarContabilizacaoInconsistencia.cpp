/*
 * Lists the rows of dorva_fis.inconsistencia_contabilizacao in a read-only grid and prints the
 * same rows as a report. The constructor builds the print button, the query Q_Inconsistencia, the
 * grid's columns and, through buildReport, the report's bands, all over that one query. FormCreate
 * builds the company name and the period strings and opens the query. RelatorioBeforePrint, hooked
 * as the report's beforePrint, copies those strings into the header labels. The error window
 * creates this form, reopens the query and shows the form only when rows exist.
 */
#include "U_ProcessarContabilizacaoInconsistencia.h"

#include "U_DORVA.h"
#include "app/Formats.h"
#include "data/Query.h"
#include "grids/Grid.h"
#include "grids/GridColumn.h"
#include "grids/GridTableView.h"
#include "reports/ReportPrinter.h"
#include "windows/Glyphs.h"
#include "windows/ToolBar.h"
#include "windows/ToolButton.h"

#include <QVBoxLayout>

// TF_Erro::ProcessaContabilizacao sets this around its use of the form and clears it again.
TF_ProcessarContabilizacaoInconsistencia *F_ProcessarContabilizacaoInconsistencia = nullptr;

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget *parent)
    : TF_Single_Form5(parent) {
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    setWindowTitle(QStringLiteral("Inconsistências Contábeis"));
    setBorderIcons(
        {plat::BorderIcon::SystemMenu, plat::BorderIcon::Minimize, plat::BorderIcon::Maximize});
    setClientSize(885, 560);

    B_Imprime =
        new plat::ToolButton(ToolBar1, QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                             QStringLiteral("Imprimir o relatório"));
    B_Imprime->setGlyph(plat::glyph(plat::Glyph::Print));
    B_Imprime->setGlyphLayout(plat::GlyphLayout::Top);
    B_Imprime->setDesignSize({65, 26});
    ToolBar1->addControl(B_Imprime);
    B_Imprime->OnClick = [this](QObject *sender) { B_ImprimeClick(sender); };

    Q_Inconsistencia = new plat::Query(this);
    Q_Inconsistencia->setObjectName(QStringLiteral("Q_Inconsistencia"));
    Q_Inconsistencia->setDatabaseName(DATA_BASE);
    // The grid shows DESCRICAO, which is the first 250 characters of descricao_erro; the report
    // prints the full DESCRICAO_ERRO.
    Q_Inconsistencia->setSql(
        QStringList{QStringLiteral("select i.*, substr(i.descricao_erro, 1, 250) descricao"),
                    QStringLiteral("  from dorva_fis.inconsistencia_contabilizacao i"),
                    QStringLiteral(" order by i.data, i.especie")});

    cxGrid1 = new plat::Grid(clientArea(), QStringLiteral("cxGrid1"));
    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(cxGrid1);
    cxGrid1DBTableView1 = cxGrid1->createTableView(QStringLiteral("cxGrid1DBTableView1"));
    // A list to read: nothing is edited in it.
    cxGrid1DBTableView1->setReadOnly(true);
    struct Column {
        const char *field;
        const char *title;
    };
    static const Column columns[] = {
        {"CODIGO_EMPRESA", "Empresa"}, {"DATA", "Data"},           {"CHAVE", "Chave"},
        {"ESPECIE", "Espécie"},        {"DOCUMENTO", "Documento"}, {"DESCRICAO", "Descrição"}};
    // Each column is named by the view's name plus the field, for example cxGrid1DBTableView1DATA.
    // Titles are read as UTF-8 because of their accented letters.
    for (const Column &c : columns) {
        const QString field = QString::fromLatin1(c.field);
        plat::GridColumn *column = cxGrid1DBTableView1->createColumn(
            QStringLiteral("cxGrid1DBTableView1") + field, field, QString::fromUtf8(c.title));
        column->setHeaderAlignment(Qt::AlignCenter);
    }
    // The row count appears in the footer under Empresa, formatted by "Total:,0".
    cxGrid1DBTableView1->columnByField(QStringLiteral("CODIGO_EMPRESA"))
        ->setFooterSummary(plat::GridColumn::Summary::Count, QStringLiteral("Total:,0"));
    cxGrid1DBTableView1->setDataSet(Q_Inconsistencia);
    buildReport();
}

void TF_ProcessarContabilizacaoInconsistencia::buildReport() {
    Relatorio.dataSet = Q_Inconsistencia;
    Relatorio.page.paper = plat::PaperSize::A4;
    Relatorio.page.orientation = plat::PageOrientation::Portrait;
    Relatorio.page.margins = QMarginsF(6.35, 6.35, 6.35, 19.05);
    Relatorio.title = QStringLiteral("Relação Inconsistências Contabilização");
    Relatorio.creator = PDF_CREATOR;
    Relatorio.beforePrint = [this](plat::Report &sender) { RelatorioBeforePrint(sender); };
    // Descrição and the page-number box take whatever this width leaves. For example, a width of
    // 197.3 gives them 72.3 mm and 19.3 mm.
    const double width = Relatorio.page.bodyRect().width();

    // Column edges (mm), shared by the titles and the rows.
    struct Column {
        const char *title;
        const char *field;
        double left;
        double width;
        bool right;
    };
    // Empresa and Chave are right-aligned and the rest are left-aligned. Gaps of 2 to 3 mm
    // separate the columns; for example, Empresa ends at 14 and Data starts at 17.
    const Column columns[] = {{"Empresa", "CODIGO_EMPRESA", 0, 14, true},
                              {"Data", "DATA", 17, 30, false},
                              {"Chave", "CHAVE", 50, 22, true},
                              {"Espécie", "ESPECIE", 75, 20, false},
                              {"Documento", "DOCUMENTO", 97, 25, false},
                              {"Descrição", "DESCRICAO_ERRO", 125, width - 125, false}};

    plat::ReportBand &header = Relatorio.pageHeader;
    // The 27 mm fit the title (0–7), the Empresa and Período rows (9–19), the rule at 20 and the
    // column titles at 21–26.
    header.height = 27;
    QFont title;
    title.setPointSizeF(12);
    title.setBold(true);
    plat::ReportElement &ppTitulo =
        header.addLabel(QStringLiteral("ppTitulo"), QRectF(0, 0, width, 7), Relatorio.title);
    ppTitulo.alignment = Qt::AlignRight | Qt::AlignVCenter;
    ppTitulo.font = title;
    header.addLabel(QStringLiteral("ppLabelEmpresa"), QRectF(0, 9, 16, 5),
                    QStringLiteral("Empresa:"));
    // Left empty here; RelatorioBeforePrint fills pplbEmpresa and pplbPeriodo.
    pplbEmpresa = &header.addLabel(QStringLiteral("pplbEmpresa"), QRectF(17, 9, 150, 5), {});
    header.addLabel(QStringLiteral("ppLabelPeriodo"), QRectF(0, 14, 16, 5),
                    QStringLiteral("Período:"));
    pplbPeriodo = &header.addLabel(QStringLiteral("pplbPeriodo"), QRectF(17, 14, 150, 5), {});
    header.addLine(QStringLiteral("ppLinhaTitulos"), QPointF(0, 20), QPointF(width, 20));
    plat::ReportBand &detail = Relatorio.detail;
    // Each value box sits at 0.5 with a height of 4, inside the 5 mm band.
    detail.height = 5;
    for (const Column &c : columns) {
        const Qt::Alignment alignment = (c.right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop;
        const QString field = QString::fromLatin1(c.field);
        plat::ReportElement &label =
            header.addLabel(QStringLiteral("ppTitulo") + field, QRectF(c.left, 21, c.width, 5),
                            QString::fromUtf8(c.title));
        label.font.setBold(true);
        label.alignment = alignment;
        const QRectF box(c.left, 0.5, c.width, 4);
        // DESCRICAO_ERRO gets a memo element and the other fields get a data text. Each is named
        // by its prefix plus the field, for example ppMemoDESCRICAO_ERRO or ppDBDATA, and both
        // kinds are given fieldName.
        plat::ReportElement &value =
            field == QLatin1String("DESCRICAO_ERRO")
                ? detail.addMemo(QStringLiteral("ppMemo") + field, box)
                : detail.addDataText(QStringLiteral("ppDB") + field, box, field);
        value.fieldName = field;
        value.alignment = alignment;
        // The row grows with its texts: a long key wraps inside its column.
        value.wordWrap = true;
    }

    plat::ReportBand &footer = Relatorio.pageFooter;
    footer.height = 7;
    footer.addLine(QStringLiteral("ppLinhaRodape"), QPointF(0, 1), QPointF(width, 1));
    footer.addLabel(QStringLiteral("ppRodapeSistema"), QRectF(0, 2, 90, 5),
                    QStringLiteral("Dorva - Sistemas Corporativos - RB"));
    footer.addLabel(QStringLiteral("ppLabelEmissao"), QRectF(110, 2, 16, 5),
                    QStringLiteral("Emissão:"));
    footer.addSystemValue(QStringLiteral("ppDataEmissao"), QRectF(127, 2, 25, 5),
                          QStringLiteral("{date}"));
    footer.addLabel(QStringLiteral("ppLabelPagina"), QRectF(165, 2, 12, 5),
                    QStringLiteral("Pag.:"));
    // Right-aligned, so the page number ends at the body's right edge.
    footer
        .addSystemValue(QStringLiteral("ppNumeroPagina"), QRectF(178, 2, width - 178, 5),
                        QStringLiteral("{page}"))
        .alignment = Qt::AlignRight | Qt::AlignTop;
}

void TF_ProcessarContabilizacaoInconsistencia::FormCreate(QObject *sender) {
    TF_Single_Form5::FormCreate(sender);
    // The base handler runs first. The header strings then come from the current company and the
    // server date, which is used for both ends of the period ("date a date").
    sEmpresaContabil = NomeEmpresa(EmpresaAtual().toDouble());
    sPeriodoContabil = plat::dateToStr(DataHoraServidor()) + QStringLiteral(" a ") +
                       plat::dateToStr(DataHoraServidor());
    // Opening the query here fills the grid with whatever rows the table holds at that moment.
    Q_Inconsistencia->open();
}

void TF_ProcessarContabilizacaoInconsistencia::FormShow(QObject *sender) {
    TF_Single_Form5::FormShow(sender);
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick(QObject *) {
    // Prints the layout that buildReport assembled over Q_Inconsistencia, so the printout holds
    // the rows the grid shows.
    plat::ReportPrinter::printDirect(Relatorio.layout());
}

// Hooked by buildReport as beforePrint; copies the strings that FormCreate built into the header
// labels.
void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint(plat::Report &) {
    pplbEmpresa->text = sEmpresaContabil;
    pplbPeriodo->text = sPeriodoContabil;
}
