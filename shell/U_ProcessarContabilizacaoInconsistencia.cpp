/*
 * A read-only list of accounting inconsistencies. The constructor adds a print button to the
 * inherited tool bar. It builds a query over dorva_fis.inconsistencia_contabilizacao, ordered by
 * date and species, and binds it to a grid with six fixed columns. FormCreate runs the base's
 * creation and stores the current company's name and a period text taken from the server's date.
 * Only after those steps does it open the query, which fills the grid. The print button is wired,
 * but its handler does nothing.
 */
#include "U_ProcessarContabilizacaoInconsistencia.h"

#include "U_DORVA.h"
#include "app/Formats.h"
#include "data/Query.h"
#include "grids/Grid.h"
#include "grids/GridColumn.h"
#include "grids/GridTableView.h"
#include "windows/Glyphs.h"
#include "windows/ToolBar.h"
#include "windows/ToolButton.h"

#include <QVBoxLayout>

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
    B_Imprime->setFixedSize(65, 26);
    ToolBar1->addControl(B_Imprime);
    B_Imprime->OnClick = [this](QObject *sender) { B_ImprimeClick(sender); };

    Q_Inconsistencia = new plat::Query(this);
    Q_Inconsistencia->setObjectName(QStringLiteral("Q_Inconsistencia"));
    Q_Inconsistencia->setDatabaseName(DATA_BASE);
    // substr keeps the first 250 characters of descricao_erro as DESCRICAO, the field the widest
    // column shows; i.* still brings the full text as DESCRICAO_ERRO.
    Q_Inconsistencia->setSql(
        QStringList{QStringLiteral("select i.*, substr(i.descricao_erro, 1, 250) descricao"),
                    QStringLiteral("  from dorva_fis.inconsistencia_contabilizacao i"),
                    QStringLiteral(" order by i.data, i.especie")});

    cxGrid1 = new plat::Grid(clientArea(), QStringLiteral("cxGrid1"));
    // No margins, so the grid fills the whole client area and grows with the window.
    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(cxGrid1);
    cxGrid1DBTableView1 = cxGrid1->createTableView(QStringLiteral("cxGrid1DBTableView1"));
    // A list to read: nothing is edited in it.
    cxGrid1DBTableView1->setReadOnly(true);
    struct Coluna {
        const char *campo;
        const char *titulo;
        int largura;
    };
    // Each entry binds an upper-case query field to a caption and a width; the widths add up to
    // 60+80+90+90+100+420 = 840 of the 885-wide client area.
    static const Coluna colunas[] = {{"CODIGO_EMPRESA", "Empresa", 60},
                                     {"DATA", "Data", 80},
                                     {"CHAVE", "Chave", 90},
                                     {"ESPECIE", "Espécie", 90},
                                     {"DOCUMENTO", "Documento", 100},
                                     {"DESCRICAO", "Descrição", 420}};
    for (const Coluna &c : colunas) {
        const QString campo = QString::fromLatin1(c.campo);
        // The column name is the view's name plus the field, e.g. cxGrid1DBTableView1DATA;
        // captions go through fromUtf8 because they hold accented letters.
        plat::GridColumn *column = cxGrid1DBTableView1->createColumn(
            QStringLiteral("cxGrid1DBTableView1") + campo, campo, QString::fromUtf8(c.titulo));
        column->setHeaderAlignment(Qt::AlignCenter);
        column->setWidth(c.largura);
    }
    // The company column's footer counts the rows, with the given format text.
    cxGrid1DBTableView1->columnByField(QStringLiteral("CODIGO_EMPRESA"))
        ->setFooterSummary(plat::GridColumn::Summary::Count, QStringLiteral("Total:,0"));
    // The grid is bound only after its columns exist; the query is still closed here and opens in
    // FormCreate.
    cxGrid1DBTableView1->setDataSet(Q_Inconsistencia);
}

void TF_ProcessarContabilizacaoInconsistencia::FormCreate(QObject *sender) {
    TF_Single_Form5::FormCreate(sender);
    // The current company's code is read as a number and turned into its name.
    sEmpresaContabil = NomeEmpresa(EmpresaAtual().toDouble());
    // The server's current date serves as both the start and the end of the period, so the period
    // covers a single day.
    sPeriodoContabil = plat::dateToStr(DataHoraServidor()) + QStringLiteral(" a ") +
                       plat::dateToStr(DataHoraServidor());
    // The query is opened last, after the base's creation, so the grid fills only once the window
    // is created.
    Q_Inconsistencia->open();
}

void TF_ProcessarContabilizacaoInconsistencia::FormShow(QObject *sender) {
    TF_Single_Form5::FormShow(sender);
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick(QObject *) {
    // The printed list comes with the report engine; until then the button
    // does nothing.
}
