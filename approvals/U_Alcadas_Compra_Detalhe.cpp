#include "U_Alcadas_Compra_Detalhe.h"

#include "C_PesquisaGlobalXEReport.h"
#include "NumEdit.h"
#include "U_Alcadas_Compra_Copia.h"
#include "U_DORVA7.h"
#include "U_Global_Library.h"
#include "app/Application.h"
#include "app/Error.h"
#include "data/ColumnCatalog.h"
#include "data/Database.h"
#include "data/DatabaseError.h"
#include "data/Query.h"
#include "dbcontrols/DBLookupComboBox.h"
#include "dbcontrols/DBText.h"
#include "dbcontrols/DataSource.h"
#include "dialect/Dialect.h"
#include "format/DisplayFormat.h"
#include "grids/Grid.h"
#include "grids/GridColumn.h"
#include "grids/GridModel.h"
#include "grids/GridTableView.h"
#include "windows/Glyphs.h"
#include "windows/LayoutBuilder.h"
#include "windows/MessageBox.h"
#include "windows/ToolButton.h"

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolTip>

// What tells the two rule families apart: their tables, keys, sequences,
// statements and subject columns, and the two small differences of their
// behaviour.
struct ApprovalFamily {
    QString nome;   // in the components' names: "Estoque", "AplicacaoDireta"
    QString titulo; // the tab's caption
    QString tabelaRegra;
    QString chaveRegra;
    QString sequenciaRegra;
    // The sequence the rule copy takes its key from, as the program names it.
    QString sequenciaCopia;
    QString tabelaFaixa;
    QString chaveFaixa;
    QString sequenciaFaixa;
    QString sqlRegras;
    QString sqlBands;
    // Subjects without a rule in the company (%1), for a new rule or a copy.
    QString sqlEscolha;
    // The rule's subject fields and the chosen row's column each comes from.
    QList<QPair<QString, int>> camposAssunto;
    // The copy's subject parameters and the chosen row's column of each.
    QList<QPair<QString, int>> parametrosCopia;
    QString sqlCopiaRegra;
    QString sqlCopyBands;
    // The subject's grid columns: field and caption.
    QList<std::pair<QString, QString>> colunasAssunto;
    // A copy tells its success.
    bool informaCopia;
    // Cancelling a new or changed rule refreshes the rule delete button.
    bool atualizaExclusaoAoCancelar;
};

namespace {

// The columns every rule and band list selects besides its own: the
// approvers' names and the last change.
QString commonColumns() {
    return QStringLiteral(
        "       a.nivel_1, a.nivel_2, a.nivel_3, a.nivel_4, nvl(a.alterado,0) alterado,\n"
        "       a.data_criacao, a.usuario_criacao, a.data_alteracao, a.usuario_alteracao,\n"
        "       n1.nome nome_n1, n2.nome nome_n2, n3.nome nome_n3, n4.nome nome_n4,\n"
        "       to_char(nvl(a.data_alteracao, a.data_criacao), 'DD/MM/YYYY HH24:mi') || ' - ' ||\n"
        "           nvl(a.usuario_alteracao, a.usuario_criacao) ultima_alteracao\n");
}

QString juncoesNiveis() {
    return QStringLiteral("  LEFT JOIN DORVA_RH.FUNCIONARIO n1 ON n1.username = a.nivel_1\n"
                          "  LEFT JOIN DORVA_RH.FUNCIONARIO n2 ON n2.username = a.nivel_2\n"
                          "  LEFT JOIN DORVA_RH.FUNCIONARIO n3 ON n3.username = a.nivel_3\n"
                          "  LEFT JOIN DORVA_RH.FUNCIONARIO n4 ON n4.username = a.nivel_4\n");
}

QString sqlBands(const QString &tabela, const QString &chave, const QString &regra) {
    return QStringLiteral("SELECT a.%1, a.%2, a.alcada_valor,\n").arg(chave, regra) +
           commonColumns() + QStringLiteral("  FROM %1 a\n").arg(tabela) + juncoesNiveis() +
           QStringLiteral(" WHERE a.%1 = :%1\n ORDER BY a.alcada_valor").arg(regra);
}

// The band copy's statement: every band of the source rule for the new one.
QString sqlCopyBands(const QString &tabela, const QString &chave, const QString &regra) {
    return QStringLiteral(
               "INSERT INTO %1\n"
               "  (%2, %3, DATA_CRIACAO, USUARIO_CRIACAO, DATA_ALTERACAO,\n"
               "   USUARIO_ALTERACAO, ALCADA_VALOR, NIVEL_1, NIVEL_2, NIVEL_3, NIVEL_4,\n"
               "   ALTERADO)\n"
               "SELECT %4, :new_%5, SYSDATE, %6, NULL, NULL, ALCADA_VALOR,\n"
               "       NIVEL_1, NIVEL_2, NIVEL_3, NIVEL_4, 1\n"
               "  FROM %1\n"
               " WHERE %3 = :%5")
        .arg(tabela, chave, regra.toUpper(), plat::dialect::nextval(QStringLiteral("sequencia")),
             regra.toLower(), plat::dialect::user);
}

const ApprovalFamily &stockFamily() {
    static const ApprovalFamily familia = [] {
        ApprovalFamily f;
        f.nome = QStringLiteral("Estoque");
        f.titulo = QStringLiteral(" Estoque ");
        f.tabelaRegra = QStringLiteral("DORVA_GER.ALCADA_WF_GRUPO");
        f.chaveRegra = QStringLiteral("ID_ALCADA_WF_GRUPO");
        f.sequenciaRegra = QStringLiteral("DORVA_GER.SQ_ALCADA_WF_GRUPO");
        f.sequenciaCopia = QStringLiteral("DORVA_GER.SQ_ALCADA_WF_GRUPO");
        f.tabelaFaixa = QStringLiteral("DORVA_GER.ALCADA_WF_GRUPO_VALOR");
        f.chaveFaixa = QStringLiteral("ID_ALCADA_WF_GRUPO_VALOR");
        f.sequenciaFaixa = QStringLiteral("DORVA_GER.SQ_ALCADA_WF_GRUPO_VALOR");
        f.sqlRegras =
            QStringLiteral("SELECT a.id_alcada_wf_grupo, a.id_alcada_wf, a.codigo_familia,\n"
                           "       a.codigo_grupo, a.alcada_valor,\n") +
            commonColumns() +
            QStringLiteral(",      f.nome familia_descricao, g.nome grupo_descricao\n"
                           "  FROM DORVA_GER.ALCADA_WF_GRUPO a\n"
                           "  JOIN DORVA_MAT.FAMILIA f ON f.codigo_familia = a.codigo_familia\n"
                           "  JOIN DORVA_MAT.GRUPO g\n"
                           "    ON g.codigo_familia = a.codigo_familia\n"
                           "   AND g.codigo_grupo = a.codigo_grupo\n") +
            juncoesNiveis() +
            QStringLiteral(" WHERE a.id_alcada_wf = :id_alcada_wf\n"
                           " ORDER BY a.codigo_familia, a.codigo_grupo");
        f.sqlBands = sqlBands(f.tabelaFaixa, QStringLiteral("id_alcada_wf_grupo_valor"),
                              QStringLiteral("id_alcada_wf_grupo"));
        f.sqlEscolha =
            QStringLiteral("SELECT f.codigo_familia \"Família\", f.nome \"Descrição Família\",\n"
                           "       g.codigo_grupo \"Grupo\", g.nome \"Descrição Grupo\"\n"
                           "  FROM DORVA_MAT.FAMILIA F\n"
                           "  JOIN DORVA_MAT.GRUPO G ON g.codigo_familia = f.codigo_familia\n"
                           " WHERE NOT EXISTS (SELECT 1\n"
                           "                     FROM DORVA_GER.ALCADA_WF_GRUPO ag\n"
                           "                     JOIN DORVA_GER.ALCADA_WF aw ON aw.id_alcada_wf = "
                           "ag.id_alcada_wf\n"
                           "                    WHERE aw.codigo_empresa = :codigo_empresa\n"
                           "                      AND ag.codigo_familia = f.codigo_familia\n"
                           "                      AND ag.codigo_grupo = g.codigo_grupo)\n"
                           " ORDER BY f.codigo_familia, g.codigo_grupo");
        f.camposAssunto = {{QStringLiteral("CODIGO_FAMILIA"), 0},
                           {QStringLiteral("FAMILIA_DESCRICAO"), 1},
                           {QStringLiteral("CODIGO_GRUPO"), 2},
                           {QStringLiteral("GRUPO_DESCRICAO"), 3}};
        f.parametrosCopia = {{QStringLiteral("codigo_familia"), 0},
                             {QStringLiteral("codigo_grupo"), 2}};
        f.sqlCopiaRegra =
            QStringLiteral(
                "INSERT INTO DORVA_GER.ALCADA_WF_GRUPO\n"
                "  (ID_ALCADA_WF_GRUPO, ID_ALCADA_WF, DATA_CRIACAO, USUARIO_CRIACAO, "
                "DATA_ALTERACAO,\n"
                "   USUARIO_ALTERACAO, CODIGO_FAMILIA, CODIGO_GRUPO, ALCADA_VALOR,\n"
                "   NIVEL_1, NIVEL_2, NIVEL_3, NIVEL_4, ALTERADO)\n"
                "SELECT :new_id_alcada_wf_grupo, ID_ALCADA_WF, SYSDATE, %1, NULL, NULL,\n"
                "       :codigo_familia, :codigo_grupo, ALCADA_VALOR,\n"
                "       NIVEL_1, NIVEL_2, NIVEL_3, NIVEL_4, 1\n"
                "  FROM DORVA_GER.ALCADA_WF_GRUPO\n"
                " WHERE ID_ALCADA_WF_GRUPO = :id_alcada_wf_grupo")
                .arg(plat::dialect::user);
        f.sqlCopyBands = sqlCopyBands(f.tabelaFaixa, f.chaveFaixa, f.chaveRegra);
        f.colunasAssunto = {{QStringLiteral("CODIGO_FAMILIA"), QStringLiteral("Família")},
                            {QStringLiteral("FAMILIA_DESCRICAO"), QStringLiteral("Descrição")},
                            {QStringLiteral("CODIGO_GRUPO"), QStringLiteral("Grupo")},
                            {QStringLiteral("GRUPO_DESCRICAO"), QStringLiteral("Descrição")}};
        f.informaCopia = true;
        f.atualizaExclusaoAoCancelar = true;
        return f;
    }();
    return familia;
}

const ApprovalFamily &directApplicationFamily() {
    static const ApprovalFamily familia = [] {
        ApprovalFamily f;
        f.nome = QStringLiteral("AplicacaoDireta");
        f.titulo = QStringLiteral(" Aplicação Direta");
        f.tabelaRegra = QStringLiteral("DORVA_GER.ALCADA_WF_CUSTO");
        f.chaveRegra = QStringLiteral("ID_ALCADA_WF_CUSTO");
        f.sequenciaRegra = QStringLiteral("DORVA_GER.SQ_ALCADA_WF_CUSTO");
        f.sequenciaCopia = QStringLiteral("DORVA_GER.SQ_ALCADA_WF_custo");
        f.tabelaFaixa = QStringLiteral("DORVA_GER.ALCADA_WF_CUSTO_VALOR");
        f.chaveFaixa = QStringLiteral("ID_ALCADA_WF_CUSTO_VALOR");
        f.sequenciaFaixa = QStringLiteral("DORVA_GER.SQ_ALCADA_WF_CUSTO_VALOR");
        f.sqlRegras =
            QStringLiteral("SELECT a.id_alcada_wf_custo, a.id_alcada_wf, a.codigo_objeto_custo,\n"
                           "       a.alcada_valor,\n") +
            commonColumns() +
            QStringLiteral(",      o.descricao objeto_custo_descricao\n"
                           "  FROM DORVA_GER.ALCADA_WF_CUSTO a\n"
                           "  JOIN DORVA_GER.OBJETO_CUSTO o\n"
                           "    ON o.codigo_objeto_custo = a.codigo_objeto_custo\n") +
            juncoesNiveis() +
            QStringLiteral(" WHERE a.id_alcada_wf = :id_alcada_wf\n"
                           " ORDER BY o.descricao");
        f.sqlBands = sqlBands(f.tabelaFaixa, QStringLiteral("id_alcada_wf_custo_valor"),
                              QStringLiteral("id_alcada_wf_custo"));
        f.sqlEscolha = QStringLiteral(
            "SELECT o.codigo_objeto_custo \"Código\", o.descricao \"Descrição\"\n"
            "  FROM DORVA_GER.OBJETO_CUSTO o\n"
            " WHERE NOT EXISTS (SELECT 1\n"
            "                     FROM DORVA_GER.ALCADA_WF_CUSTO ac\n"
            "                     JOIN DORVA_GER.ALCADA_WF aw ON aw.id_alcada_wf = "
            "ac.id_alcada_wf\n"
            "                    WHERE aw.codigo_empresa = :codigo_empresa\n"
            "                      AND ac.codigo_objeto_custo = o.codigo_objeto_custo)\n"
            " ORDER BY o.descricao");
        f.camposAssunto = {{QStringLiteral("CODIGO_OBJETO_CUSTO"), 0},
                           {QStringLiteral("OBJETO_CUSTO_DESCRICAO"), 1}};
        f.parametrosCopia = {{QStringLiteral("codigo_objeto_custo"), 0}};
        f.sqlCopiaRegra =
            QStringLiteral(
                "INSERT INTO DORVA_GER.ALCADA_WF_CUSTO\n"
                "  (ID_ALCADA_WF_CUSTO, ID_ALCADA_WF, DATA_CRIACAO, USUARIO_CRIACAO, "
                "DATA_ALTERACAO,\n"
                "   USUARIO_ALTERACAO, CODIGO_OBJETO_CUSTO, ALCADA_VALOR,\n"
                "   NIVEL_1, NIVEL_2, NIVEL_3, NIVEL_4, ALTERADO)\n"
                "SELECT :new_id_alcada_wf_custo, ID_ALCADA_WF, SYSDATE, %1, NULL, NULL,\n"
                "       :codigo_objeto_custo, ALCADA_VALOR,\n"
                "       NIVEL_1, NIVEL_2, NIVEL_3, NIVEL_4, 1\n"
                "  FROM DORVA_GER.ALCADA_WF_CUSTO\n"
                " WHERE ID_ALCADA_WF_CUSTO = :id_alcada_wf_custo")
                .arg(plat::dialect::user);
        f.sqlCopyBands = sqlCopyBands(f.tabelaFaixa, f.chaveFaixa, f.chaveRegra);
        f.colunasAssunto = {
            {QStringLiteral("CODIGO_OBJETO_CUSTO"), QStringLiteral("Código Objeto Custo")},
            {QStringLiteral("OBJETO_CUSTO_DESCRICAO"), QStringLiteral("Descrição")}};
        f.informaCopia = false;
        f.atualizaExclusaoAoCancelar = false;
        return f;
    }();
    return familia;
}

const QColor Destaque(255, 255, 128);
const QColor oddRow(215, 215, 215);
const QColor Azul(0, 0, 128);

const QString MsgValorNaoInformado = QStringLiteral("O valor da Alçada não foi informado!");
const QString MsgFaixasRelacionadas =
    QStringLiteral("Existem registros de alçadas de valores relacionados. Você precisa "
                   "eliminá-los antes de excluir o registro.");
const QString MsgFaixasAoDesmarcar =
    QStringLiteral("Existem registros de alçadas de valores relacionados. Você precisa "
                   "eliminá-los antes de desmarcar esta opção.");
const QString PerguntaSalvarEAdicionar = QStringLiteral(
    "Há alterações não salvas, deseja salvar e continuar adicionando um novo registro?");
const QString PerguntaSair = QStringLiteral(
    "Há alterações realizadas que não foram salvas, deseja realmente sair sem salvá-las?");

const QString EscolhaFuncionario = QStringLiteral(
    "select id_entidade \"ID\", nome \"Nome\", username \"Username\" from DORVA_RH.FUNCIONARIO "
    "where situacao = 'A' and username is not null order by nome");

plat::Database &conexao() {
    return *Global_Library->DBXConnection;
}

// The header's pending mark as stored: changed now by the session's user.
void savePending(double idAlcadaWf) {
    conexao().execute(plat::dialect::withSysdate(
                          QStringLiteral("UPDATE DORVA_GER.ALCADA_WF SET SITUACAO = 2,"
                                         " USUARIO_ALTERACAO = %1, DATA_ALTERACAO = SYSDATE"
                                         " WHERE ID_ALCADA_WF = :id_alcada_wf")
                              .arg(plat::dialect::user)),
                      {{QStringLiteral("id_alcada_wf"), idAlcadaWf}});
}

// The level (1 to 4) of an approver column: the last character of its
// field (NOME_N1 ... NOME_N4); 0 for any other column.
int levelOfColumn(const plat::GridColumn *column) {
    if (!column || !column->fieldName().startsWith(QLatin1String("NOME_N"), Qt::CaseInsensitive))
        return 0;
    const int nivel = column->fieldName().right(1).toInt();
    return nivel >= 1 && nivel <= 4 ? nivel : 0;
}

// One pick in the multi-select look-up, in single selection: the chosen
// row's texts, or none on cancel.
std::optional<QStringList> escolhe(const QString &sql, const QVariantMap &parametros = {}) {
    F_PesquisaGlobalXEReport->parametrosPesquisa.Sql = sql;
    F_PesquisaGlobalXEReport->parametrosPesquisa.Parametros = parametros;
    F_PesquisaGlobalXEReport->parametrosPesquisa.utilizaMultiplasSelecao = false;
    return F_PesquisaGlobalXEReport->Open();
}

// Counts while it lives (a save or a filling in progress).
struct Enquanto {
    explicit Enquanto(int &contador) : contador(contador) { ++contador; }
    ~Enquanto() { --contador; }
    int &contador;
};

// The grids' cells: approver cells carry their button, amounts are typed
// with the workstation's separators.
class CellsDelegate : public QStyledItemDelegate {
public:
    CellsDelegate(plat::GridTableView *view,
                  std::function<void(plat::GridTableView *, const QModelIndex &)> clicked)
        : QStyledItemDelegate(view), m_view(view), m_clicked(std::move(clicked)) {}

    // A cell's text with its margins (and an approver's with room for its
    // button beside it, as a row of the view draws it), measured by the
    // text alone: fitting the columns measures many rows.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        const QStyle *style = m_view->style();
        const int margem = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_view) + 1;
        if (index.data(Qt::CheckStateRole).isValid())
            return {style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, m_view) + 2 * margem,
                    style->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, m_view)};
        QSize size(textWidth(option, index.data(Qt::DisplayRole).toString()) + 2 * margem + 1,
                   option.fontMetrics.height());
        if (nivel(index)) {
            const QRect row(0, 0, size.width(), m_view->verticalHeader()->defaultSectionSize());
            size.rwidth() += TF_Alcadas_Compra_Detalhe::levelButtonArea(row).width() + 1;
        }
        return size;
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        if (!nivel(index)) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem text = option;
        text.rect.setRight(TF_Alcadas_Compra_Detalhe::levelButtonArea(option.rect).left() - 1);
        QStyledItemDelegate::paint(painter, text, index);
        QStyleOptionButton button;
        button.rect = TF_Alcadas_Compra_Detalhe::levelButtonArea(option.rect);
        button.icon = plat::glyph(vazio(index) ? plat::Glyph::Find : plat::Glyph::Cancel);
        button.iconSize = QSize(12, 12);
        button.state = QStyle::State_Raised;
        if (!m_view->isReadOnly())
            button.state |= QStyle::State_Enabled;
        QApplication::style()->drawControl(QStyle::CE_PushButton, &button, painter);
    }

    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override {
        if (nivel(index) && event->type() == QEvent::MouseButtonRelease &&
            TF_Alcadas_Compra_Detalhe::levelButtonArea(option.rect)
                .contains(static_cast<QMouseEvent *>(event)->position().toPoint())) {
            if (!m_view->isReadOnly())
                m_clicked(m_view, index);
            return true;
        }
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }

    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override {
        if (nivel(index) &&
            TF_Alcadas_Compra_Detalhe::levelButtonArea(option.rect).contains(event->pos())) {
            QToolTip::showText(event->globalPos(),
                               vazio(index) ? QStringLiteral("Localizar Funcionário")
                                            : QStringLiteral("Denvincular Funcionário"),
                               view);
            return true;
        }
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override {
        if (!isAmountColumn(index))
            return QStyledItemDelegate::createEditor(parent, option, index);
        auto *edit = new TNumEdit(parent);
        edit->setObjectName(QStringLiteral("edtAlcadaValor"));
        edit->setDecimals(2);
        if (const plat::Field *amount = m_view->gridModel()->fieldAt(index.column()))
            edit->setLimits(plat::numberLimits(*amount));
        return edit;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override {
        if (auto *edit = qobject_cast<TNumEdit *>(editor))
            edit->setValue(index.data(Qt::EditRole).toDouble());
        else
            QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override {
        if (auto *edit = qobject_cast<TNumEdit *>(editor))
            model->setData(index, edit->text().trimmed().isEmpty() ? QVariant() : edit->value());
        else
            QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    int nivel(const QModelIndex &index) const {
        return levelOfColumn(m_view->columnAt(index.column()));
    }
    bool isAmountColumn(const QModelIndex &index) const {
        const plat::GridColumn *column = m_view->columnAt(index.column());
        return column && column->fieldName() == QLatin1String("ALCADA_VALOR") &&
               column->kind() == plat::GridColumn::Kind::Text;
    }
    bool vazio(const QModelIndex &index) const {
        return index.data(Qt::DisplayRole).toString().trimmed().isEmpty();
    }
    // A text's width as the sum of its characters' advances, each measured
    // once per font: never narrower than the text as drawn.
    int textWidth(const QStyleOptionViewItem &option, const QString &text) const {
        if (option.font != m_font) {
            m_larguras.clear();
            m_font = option.font;
        }
        int width = 0;
        for (const QChar c : text) {
            auto it = m_larguras.constFind(c.unicode());
            if (it == m_larguras.cend())
                it = m_larguras.insert(c.unicode(), option.fontMetrics.horizontalAdvance(c));
            width += *it;
        }
        return width;
    }

    mutable QHash<char16_t, int> m_larguras;
    mutable QFont m_font;
    plat::GridTableView *m_view;
    std::function<void(plat::GridTableView *, const QModelIndex &)> m_clicked;
};

} // namespace

QColor AjustaLuminosidade(const QColor &Cor, int Luminosidade) {
    const int p = qBound(0, Luminosidade, 100);
    const int l = qMin(240, p * 255 / 100);
    const QColor hsl = Cor.toHsl();
    return QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(), l / 240.0);
}

QRect TF_Alcadas_Compra_Detalhe::levelButtonArea(const QRect &Celula) {
    const int lado = qMin(18, Celula.height());
    return QRect(Celula.right() - lado + 1, Celula.top(), lado, Celula.height());
}

TF_Alcadas_Compra_Detalhe::TF_Alcadas_Compra_Detalhe(QWidget *parent, plat::DataSource *Lista)
    : TCF_DetailGridXE(parent), m_list(Lista) {
    setObjectName(QStringLiteral("F_Alcadas_Compra_Detalhe"));
    setWindowTitle(QStringLiteral("Alçadas de Compras Suprimentos Detalhes"));
    setBorderStyle(plat::BorderStyle::Sizeable);
    using namespace plat::layout;

    qryEmpresa = createCompanyQuery(this, false);
    dsEmpresa = new plat::DataSource(qryEmpresa, this);
    dsEmpresa->setObjectName(QStringLiteral("dsEmpresa"));

    auto *topo = new QWidget(clientArea());
    topo->setObjectName(QStringLiteral("pnlTopo"));
    lblEmpresa = new QLabel(QStringLiteral("E&mpresa"), topo);
    lblEmpresa->setObjectName(QStringLiteral("lblEmpresa"));
    Combo_Empresa = new plat::DBLookupComboBox(topo);
    Combo_Empresa->setObjectName(QStringLiteral("Combo_Empresa"));
    Combo_Empresa->setListSource(dsEmpresa);
    Combo_Empresa->setKeyField(QStringLiteral("CODIGO_EMPRESA"));
    Combo_Empresa->setListField(QStringLiteral("RAZAO_SOCIAL"));
    Combo_Empresa->setDataField(QStringLiteral("CODIGO_EMPRESA"));
    Combo_Empresa->setDataSource(Lista);
    Combo_Empresa->setMinimumWidth(340);
    lblEmpresa->setBuddy(Combo_Empresa);
    lblUltimaAplicacao = new QLabel(QStringLiteral("Última Aplicação"), topo);
    lblUltimaAplicacao->setObjectName(QStringLiteral("lblUltimaAplicacao"));
    txtUltimaAplicacao = new plat::DBText(Lista, QStringLiteral("ULTIMA_ALTERACAO"), topo);
    txtUltimaAplicacao->setObjectName(QStringLiteral("txtUltimaAplicacao"));
    txtUltimaAplicacao->setMinimumWidth(txtUltimaAplicacao->fontMetrics().horizontalAdvance(
        QStringLiteral("00/00/0000 00:00:00 - WWWWWWWWWWWW")));
    lblSituacao = new QLabel(QStringLiteral("Situação"), topo);
    lblSituacao->setObjectName(QStringLiteral("lblSituacao"));
    txtSituacao = new plat::DBText(Lista, QStringLiteral("SITUACAO_DESCRICAO"), topo);
    txtSituacao->setObjectName(QStringLiteral("txtSituacao"));
    QFont bold = txtSituacao->font();
    bold.setBold(true);
    txtSituacao->setFont(bold);
    txtSituacao->setMinimumWidth(txtSituacao->fontMetrics().horizontalAdvance(
        QStringLiteral("Possui alterações pendentes")));
    // clang-format off
    Row{
        lblEmpresa, Combo_Empresa, st,
        Grid{lblUltimaAplicacao, txtUltimaAplicacao, br,
             lblSituacao, txtSituacao},
    }.attachTo(topo);
    // clang-format on

    pgcAlcadas = new QTabWidget(clientArea());
    pgcAlcadas->setObjectName(QStringLiteral("pgcAlcadas"));
    buildTab(Estoque, stockFamily());
    buildTab(AplicacaoDireta, directApplicationFamily());
    Q_Estoque = Estoque.Regras;
    Q_EstoqueValor = Estoque.Faixas;
    Q_AplicacaoDireta = AplicacaoDireta.Regras;
    Q_AplicacaoDiretaValor = AplicacaoDireta.Faixas;

    Column{Margins{6, 4, 6, 6}, topo, Grow(pgcAlcadas)}.attachTo(clientArea());

    OnShow = [this](QObject *sender) { FormShow(sender); };
    resize(1320, 660);
}

TF_Alcadas_Compra_Detalhe::~TF_Alcadas_Compra_Detalhe() {
    // The grids may not outlive the rows they show.
    for (ApprovalTab *aba : {&Estoque, &AplicacaoDireta}) {
        aba->tvRegras->setDataSet(nullptr);
        aba->tvFaixas->setDataSet(nullptr);
    }
}

void TF_Alcadas_Compra_Detalhe::buildTab(ApprovalTab &aba, const ApprovalFamily &familia) {
    using namespace plat::layout;
    aba.familia = &familia;
    const QString &n = familia.nome;
    aba.aba = new QWidget(pgcAlcadas);
    aba.aba->setObjectName(QStringLiteral("ts") + n);
    pgcAlcadas->addTab(aba.aba, familia.titulo);

    aba.Regras = new plat::Query(this);
    aba.Regras->setObjectName(QStringLiteral("Q_") + n);
    aba.Regras->setDatabase(Global_Library->DBXConnection);
    aba.Regras->setCachedUpdates(true);
    aba.Regras->sql() = familia.sqlRegras.split(u'\n');
    new TUpdateTableXE(aba.Regras, familia.tabelaRegra);
    aba.dsRegras = new plat::DataSource(aba.Regras, this);
    aba.dsRegras->setObjectName(QStringLiteral("ds") + n);
    aba.Faixas = new plat::Query(this);
    aba.Faixas->setObjectName(QStringLiteral("Q_") + n + QStringLiteral("Valor"));
    aba.Faixas->setDatabase(Global_Library->DBXConnection);
    aba.Faixas->setCachedUpdates(true);
    aba.Faixas->sql() = familia.sqlBands.split(u'\n');
    new TUpdateTableXE(aba.Faixas, familia.tabelaFaixa);
    aba.dsFaixas = new plat::DataSource(aba.Faixas, this);
    aba.dsFaixas->setObjectName(QStringLiteral("ds") + n + QStringLiteral("Valor"));

    aba.grdRegras = new plat::Grid(aba.aba, QStringLiteral("grd") + n);
    aba.tvRegras = aba.grdRegras->createTableView(QStringLiteral("tv") + n);
    aba.tvRegras->setDataSet(aba.Regras);
    buildGrid(aba, aba.tvRegras, false);
    aba.grdFaixas = new plat::Grid(aba.aba, QStringLiteral("grd") + n + QStringLiteral("Valor"));
    aba.tvFaixas =
        aba.grdFaixas->createTableView(QStringLiteral("tv") + n + QStringLiteral("Valor"));
    aba.tvFaixas->setDataSet(aba.Faixas);
    buildGrid(aba, aba.tvFaixas, true);

    auto botao = [&](const QString &name, const QString &hint, plat::Glyph glyph) {
        auto *b = new plat::ToolButton(aba.aba, name, QString(), hint);
        b->setGlyph(plat::glyph(glyph));
        b->setDesignSize(QSize(26, 26));
        return b;
    };
    aba.btnAdicionar = botao(QStringLiteral("btnAdicionar") + n,
                             QStringLiteral("Adicionar registro"), plat::Glyph::New);
    aba.btnExcluir = botao(QStringLiteral("btnExcluir") + n, QStringLiteral("Excluir registro"),
                           plat::Glyph::Delete);
    aba.btnCopiar =
        botao(QStringLiteral("btnCopiar") + n,
              QStringLiteral("Criar nova regra com base na selecionda"), plat::Glyph::Details);
    aba.btnAdicionarValor = botao(QStringLiteral("btnAdicionar") + n + QStringLiteral("Valor"),
                                  QStringLiteral("Adicionar registro"), plat::Glyph::New);
    aba.btnExcluirValor = botao(QStringLiteral("btnExcluir") + n + QStringLiteral("Valor"),
                                QStringLiteral("Excluir registro"), plat::Glyph::Delete);
    aba.lblAlcadasValor = new QLabel(QStringLiteral("Alçadas por Valor:"), aba.aba);
    aba.lblAlcadasValor->setObjectName(QStringLiteral("lblAlcadasValor") + n);

    // clang-format off
    Column{
        Grow(Row{Grow(aba.grdRegras),
                 Column{aba.btnAdicionar, aba.btnExcluir, aba.btnCopiar, st}}, 3),
        aba.lblAlcadasValor,
        Grow(Row{Grow(aba.grdFaixas),
                 Column{aba.btnAdicionarValor, aba.btnExcluirValor, st}}, 2),
    }.attachTo(aba.aba);
    // clang-format on

    ApprovalTab *a = &aba;
    aba.btnAdicionar->OnClick = [this, a](QObject *) { addRule(*a); };
    aba.btnExcluir->OnClick = [this, a](QObject *) { deleteRule(*a); };
    aba.btnCopiar->OnClick = [this, a](QObject *) { CopiaRegra(*a); };
    aba.btnAdicionarValor->OnClick = [this, a](QObject *) { addBand(*a); };
    aba.btnExcluirValor->OnClick = [this, a](QObject *) { deleteBand(*a); };

    aba.Regras->afterOpen = [this, a](plat::Query &q) {
        SetFlagKey(q, {a->familia->chaveRegra});
        SetFlagField(q,
                     {QStringLiteral("NOME_N1"), QStringLiteral("NOME_N2"),
                      QStringLiteral("NOME_N3"), QStringLiteral("NOME_N4"),
                      QStringLiteral("ULTIMA_ALTERACAO"), QStringLiteral("FAMILIA_DESCRICAO"),
                      QStringLiteral("GRUPO_DESCRICAO"), QStringLiteral("OBJETO_CUSTO_DESCRICAO")},
                     {});
        q.fieldByName(QStringLiteral("ALCADA_VALOR")).onChange = [this, a](plat::Field &) {
            approvalAmountChanged(*a);
        };
        a->btnExcluir->setEnabled(!q.isEmpty() && !m_readOnly);
        // A list with rows scrolls to its first one next, which refreshes it.
        if (q.isEmpty())
            updateApprovalAmount(*a);
    };
    aba.Regras->afterScroll = [this, a](plat::Query &) { updateApprovalAmount(*a); };
    aba.Regras->onNewRecord = [this, a](plat::Query &q) {
        const Enquanto enquanto(m_preenchendo);
        fillNewRow(q, a->familia->chaveRegra, a->familia->sequenciaRegra);
        q.fieldByName(QStringLiteral("ID_ALCADA_WF")).setAsFloat(headerId());
        q.fieldByName(QStringLiteral("ALCADA_VALOR")).setAsInteger(0);
    };
    aba.Regras->beforePost = [this, a](plat::Query &q) { ruleBeforeSave(*a, q, false); };
    aba.Regras->afterPost = [this, a](plat::Query &) { ruleAfterSave(*a, false); };
    aba.Regras->afterCancel = [this, a](plat::Query &q) {
        if (a->familia->atualizaExclusaoAoCancelar)
            a->btnExcluir->setEnabled(!q.isEmpty() && !m_readOnly);
    };

    aba.Faixas->afterOpen = [this, a](plat::Query &q) {
        SetFlagKey(q, {a->familia->chaveFaixa});
        SetFlagField(q,
                     {QStringLiteral("NOME_N1"), QStringLiteral("NOME_N2"),
                      QStringLiteral("NOME_N3"), QStringLiteral("NOME_N4"),
                      QStringLiteral("ULTIMA_ALTERACAO")},
                     {});
        a->btnExcluirValor->setEnabled(!q.isEmpty() && !m_readOnly);
    };
    aba.Faixas->onNewRecord = [this, a](plat::Query &q) {
        fillNewRow(q, a->familia->chaveFaixa, a->familia->sequenciaFaixa);
        q.fieldByName(a->familia->chaveRegra)
            .setValue(a->Regras->fieldByName(a->familia->chaveRegra).value());
    };
    aba.Faixas->beforePost = [this, a](plat::Query &q) { ruleBeforeSave(*a, q, true); };
    aba.Faixas->afterPost = [this, a](plat::Query &) { ruleAfterSave(*a, true); };
}

void TF_Alcadas_Compra_Detalhe::buildGrid(ApprovalTab &aba, plat::GridTableView *view,
                                          bool faixas) {
    const QString prefixo = view->objectName();
    // Every column as wide as its caption and values.
    auto coluna = [&](const QString &field, const QString &caption) {
        plat::GridColumn *c = view->createColumn(prefixo + field, field, caption);
        c->setReadOnly(true);
        return c;
    };
    if (faixas) {
        plat::GridColumn *valor =
            coluna(QStringLiteral("ALCADA_VALOR"), QStringLiteral("Alçada até R$"));
        valor->setDisplayFormat(QStringLiteral(",0.00"));
        valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        valor->setReadOnly(false);
        valor->setSortOrder(plat::GridColumn::Sort::Ascending);
    } else {
        coluna(aba.familia->chaveRegra, QStringLiteral("Regra #"));
        for (const auto &[field, caption] : aba.familia->colunasAssunto)
            coluna(field, caption);
        plat::GridColumn *valor =
            coluna(QStringLiteral("ALCADA_VALOR"), QStringLiteral("Alçada Valor"));
        valor->setCheckBox(1, 0);
        valor->setReadOnly(false);
        valor->setHeaderColor(Destaque);
    }
    for (int nivel = 1; nivel <= 4; ++nivel) {
        plat::GridColumn *c =
            coluna(QStringLiteral("NOME_N%1").arg(nivel), QStringLiteral("Nível %1").arg(nivel));
        if (!faixas)
            c->setHeaderColor(Destaque);
    }
    coluna(QStringLiteral("ULTIMA_ALTERACAO"), QStringLiteral("Alterado em"));
    // One line a row: what does not fit is cut with an ellipsis.
    view->setWordWrap(false);
    view->setTextElideMode(Qt::ElideRight);

    view->setItemDelegate(
        new CellsDelegate(view, [this](plat::GridTableView *v, const QModelIndex &index) {
            plat::guarded(this, [&] { levelButtonClick(v, index); });
        }));
    view->OnCellStyle = [](const plat::GridCell &cell, plat::CellStyle &style) {
        // The highlighted columns' two shades, worked out once: this runs
        // for every cell drawn.
        static const QColor destaque[2] = {AjustaLuminosidade(Destaque, 90),
                                           AjustaLuminosidade(Destaque, 85)};
        const bool impar = cell.row % 2 == 1;
        const QColor header = cell.column->headerColor();
        if (header == Destaque)
            style.background = destaque[impar];
        else if (header.isValid())
            style.background = AjustaLuminosidade(header, impar ? 85 : 90);
        else if (impar)
            style.background = oddRow;
        if (cell.column->fieldName() == QLatin1String("ULTIMA_ALTERACAO") &&
            cell.valueOf(QStringLiteral("ALTERADO")).toInt() == 1)
            style.textColor = Qt::red;
    };
    connect(view, &QAbstractItemView::pressed, this, [this, view](const QModelIndex &index) {
        vNivelView = view;
        vNivel = view->columnAt(index.column());
        vQuery = view->dataSet();
    });
}

double TF_Alcadas_Compra_Detalhe::headerId() const {
    return MainTable ? MainTable->fieldByName(QStringLiteral("ID_ALCADA_WF")).asFloat() : 0;
}

ApprovalTab &TF_Alcadas_Compra_Detalhe::tabOf(const plat::Query *lista) {
    return lista == AplicacaoDireta.Regras || lista == AplicacaoDireta.Faixas ? AplicacaoDireta
                                                                              : Estoque;
}

void TF_Alcadas_Compra_Detalhe::paintStatus(int Situacao) {
    QPalette palette = txtSituacao->palette();
    palette.setColor(QPalette::WindowText, Situacao == 1 ? Azul : QColor(Qt::red));
    txtSituacao->setPalette(palette);
}

void TF_Alcadas_Compra_Detalhe::refuseReadOnly() const {
    refuseWithout(m_readOnly, SemDireitoAlteracao);
}

void TF_Alcadas_Compra_Detalhe::FormShow(QObject *sender) {
    // A header the user may not change is only looked at.
    m_readOnly = NO_Update && MainTable && MainTable->state() == plat::Query::State::Edit;
    m_newHeaderSaved = false;
    pgcAlcadas->setCurrentWidget(Estoque.aba);
    applyReadOnly();
    qryEmpresa->close();
    qryEmpresa->open();
    openRules(AplicacaoDireta);
    openRules(Estoque);
    if (MainTable && !MainTable->isEmpty())
        paintStatus(MainTable->fieldByName(QStringLiteral("SITUACAO")).asInteger());
    TCF_DetailGridXE::FormShow(sender);
    Estoque.tvRegras->setFocus();
    Estoque.tvRegras->setFocusedColumn(Estoque.tvRegras->columnAt(0));
}

void TF_Alcadas_Compra_Detalhe::openRules(ApprovalTab &aba) {
    aba.Faixas->close();
    aba.Regras->close();
    aba.Regras->paramByName(QStringLiteral("id_alcada_wf")).setAsFloat(headerId());
    // Opened on its first row; the band area follows it.
    aba.Regras->open();
}

void TF_Alcadas_Compra_Detalhe::applyReadOnly() {
    for (ApprovalTab *aba : {&Estoque, &AplicacaoDireta}) {
        aba->tvRegras->setReadOnly(m_readOnly);
        aba->tvFaixas->setReadOnly(m_readOnly);
        aba->btnAdicionar->setEnabled(!m_readOnly);
        aba->btnCopiar->setEnabled(!m_readOnly);
        aba->btnExcluir->setEnabled(!m_readOnly && aba->Regras->isActive() &&
                                    !aba->Regras->isEmpty());
    }
    // "&Novo" and "&Grava" are switched off (and given back) by the base's
    // read-only view.
}

void TF_Alcadas_Compra_Detalhe::AtualizaAlcadaValorEstoque() {
    updateApprovalAmount(Estoque);
}

void TF_Alcadas_Compra_Detalhe::AtualizaAlcadaValorAplicacaoDireta() {
    updateApprovalAmount(AplicacaoDireta);
}

void TF_Alcadas_Compra_Detalhe::updateApprovalAmount(ApprovalTab &aba) {
    const bool porValor = aba.Regras->isActive() && !aba.Regras->isEmpty() &&
                          aba.Regras->fieldByName(QStringLiteral("ALCADA_VALOR")).asInteger() == 1;
    for (plat::GridColumn *column : aba.tvFaixas->columns())
        if (column->fieldName() != QLatin1String("ULTIMA_ALTERACAO"))
            column->setHeaderColor(porValor ? Destaque : QColor());
    aba.btnAdicionarValor->setEnabled(porValor && !m_readOnly);
    aba.grdFaixas->setEnabled(porValor);
    aba.lblAlcadasValor->setEnabled(porValor);
    if (!porValor) {
        aba.btnExcluirValor->setEnabled(false);
        aba.Faixas->close();
        return;
    }
    const QString parametro = aba.familia->chaveRegra.toLower();
    aba.Faixas->close();
    aba.Faixas->paramByName(parametro).setAsFloat(
        aba.Regras->fieldByName(aba.familia->chaveRegra).asFloat());
    aba.Faixas->open();
}

void TF_Alcadas_Compra_Detalhe::fillNewRow(plat::Query &lista, const QString &chave,
                                           const QString &sequencia) {
    const Enquanto enquanto(m_preenchendo);
    lista.fieldByName(chave).setAsFloat(U_DORVA7::ProximoSequencial(sequencia));
    lista.fieldByName(QStringLiteral("ALTERADO")).setAsInteger(1);
    lista.fieldByName(QStringLiteral("ULTIMA_ALTERACAO"))
        .setAsString(U_DORVA7::DataHoraServidor().toString(QStringLiteral("dd/MM/yyyy hh:mm")) +
                     QStringLiteral(" - ") + U_DORVA7::UsuarioBanco());
}

QVariantMap TF_Alcadas_Compra_Detalhe::parametrosEscolha() const {
    return {{QStringLiteral("codigo_empresa"),
             MainTable->fieldByName(QStringLiteral("CODIGO_EMPRESA")).value()}};
}

void TF_Alcadas_Compra_Detalhe::exigeEmpresaPermitida() const {
    if (MainTable && MainTable->isActive())
        U_DORVA7::ExigePermissaoEmpresa(
            MainTable->fieldByName(QStringLiteral("CODIGO_EMPRESA")).value());
}

bool TF_Alcadas_Compra_Detalhe::repeatedValue(const plat::Query &faixas, double valor) {
    const int coluna = faixas.findField(QStringLiteral("ALCADA_VALOR"))->index();
    const int atual = faixas.recNo() - 1;
    for (int linha = 0; linha < faixas.recordCount(); ++linha) {
        const QVariant outro = faixas.valueAt(linha, coluna);
        if (linha != atual && !outro.isNull() &&
            std::llround(outro.toDouble() * 100) == std::llround(valor * 100))
            return true;
    }
    return false;
}

void TF_Alcadas_Compra_Detalhe::ruleBeforeSave(ApprovalTab &aba, plat::Query &lista, bool faixa) {
    refuseReadOnly();
    exigeEmpresaPermitida();
    if (faixa) {
        const plat::Field &valor = lista.fieldByName(QStringLiteral("ALCADA_VALOR"));
        const bool semValor = valor.isNull() || !(valor.asFloat() > 0);
        // Two bands of one amount: the purchases above it would find no
        // approvers.
        const bool repetido = !semValor && repeatedValue(lista, valor.asFloat());
        if (semValor || repetido) {
            plat::showWarning(semValor
                                  ? MsgValorNaoInformado
                                  : QStringLiteral("Já existe uma alçada de R$ %1 nesta regra!")
                                        .arg(plat::DisplayFormat::formatNumber(
                                            valor.asFloat(), QStringLiteral("#,##0.00"))));
            if (aba.tvFaixas->isEnabled() && aba.tvFaixas->isVisible()) {
                aba.tvFaixas->setFocus();
                aba.tvFaixas->setFocusedColumn(aba.tvFaixas->columnAt(0));
            }
            plat::abort();
        }
    }
    const Enquanto enquanto(m_preenchendo);
    lista.fieldByName(QStringLiteral("DATA_CRIACAO")).setAsDateTime(U_DORVA7::DataHoraServidor());
    lista.fieldByName(QStringLiteral("USUARIO_CRIACAO")).setAsString(U_DORVA7::UsuarioBanco());
    lista.fieldByName(QStringLiteral("ALTERADO")).setAsInteger(1);
}

void TF_Alcadas_Compra_Detalhe::ruleAfterSave(ApprovalTab &aba, bool faixa) {
    MarcaAlteracaoPendente();
    if (!faixa)
        updateApprovalAmount(aba);
    // A post of GravaDataSet's own is written by it.
    if (!m_gravando)
        GravaDataSet(faixa ? *aba.Faixas : *aba.Regras);
}

void TF_Alcadas_Compra_Detalhe::MarcaAlteracaoPendente() {
    if (!MainTable || !MainTable->isActive())
        return;
    if (!MainTable->isEditing())
        MainTable->edit();
    MainTable->fieldByName(QStringLiteral("USUARIO_ALTERACAO"))
        .setAsString(U_DORVA7::UsuarioBanco());
    MainTable->fieldByName(QStringLiteral("DATA_ALTERACAO"))
        .setAsDateTime(U_DORVA7::DataHoraServidor());
    MainTable->fieldByName(QStringLiteral("SITUACAO")).setAsInteger(2);
    if (plat::Field *descricao = MainTable->findField(QStringLiteral("SITUACAO_DESCRICAO")))
        descricao->setAsString(QStringLiteral("Possui alterações pendentes"));
    paintStatus(2);
}

void TF_Alcadas_Compra_Detalhe::saveNewHeader() {
    if (!MainTable || !MainTable->isActive())
        return;
    const bool novo = MainTable->state() == plat::Query::State::Insert ||
                      MainTable->updateStatus() == plat::Query::UpdateStatus::Inserted;
    if (!novo)
        return;
    MainTable->post();
    MainTable->applyUpdates();
    m_newHeaderSaved = true;
}

void TF_Alcadas_Compra_Detalhe::GravaDataSet(plat::Query &DataSet) {
    if (!DataSet.isActive())
        return;
    refuseReadOnly();
    exigeEmpresaPermitida();
    const Enquanto enquanto(m_gravando);
    U_DORVA7::inTransaction(
        [&] {
            // The header row first: its rules refer to it.
            saveNewHeader();
            if (DataSet.isEditing())
                DataSet.post();
            const bool escreve = DataSet.updatesPending();
            DataSet.applyUpdates();
            // Written rules are pending until applied again.
            if (escreve)
                savePending(headerId());
        },
        [&] {
            m_newHeaderSaved = false;
            if (DataSet.isActive() && !DataSet.isEmpty() && !DataSet.isEditing())
                DataSet.edit();
        });
    DataSet.commitUpdates();
    if (m_newHeaderSaved) {
        // The detail goes on with the header it has just written.
        m_newHeaderSaved = false;
        MainTable->commitUpdates();
        if (!MainTable->isEditing())
            MainTable->edit();
        Combo_Empresa->setEnabled(false);
    }
}

bool TF_Alcadas_Compra_Detalhe::canAdd(plat::Query &lista) {
    if (lista.isEditing())
        lista.post();
    if (!lista.updatesPending())
        return true;
    if (!plat::confirm(PerguntaSalvarEAdicionar))
        return false;
    GravaDataSet(lista);
    return true;
}

void TF_Alcadas_Compra_Detalhe::addRule(ApprovalTab &Aba) {
    refuseReadOnly();
    if (!canAdd(*Aba.Regras))
        return;
    const std::optional<QStringList> escolhido =
        escolhe(Aba.familia->sqlEscolha, parametrosEscolha());
    if (!escolhido || escolhido->isEmpty())
        return;
    Aba.Regras->append();
    const Enquanto enquanto(m_preenchendo);
    for (const auto &[campo, coluna] : Aba.familia->camposAssunto)
        Aba.Regras->fieldByName(campo).setAsString(escolhido->value(coluna));
    Aba.tvRegras->setFocus();
    Aba.tvRegras->setFocusedColumn(Aba.tvRegras->columnByField(QStringLiteral("NOME_N1")));
}

void TF_Alcadas_Compra_Detalhe::addBand(ApprovalTab &Aba) {
    refuseReadOnly();
    if (!canAdd(*Aba.Faixas))
        return;
    Aba.Faixas->append();
    if (Aba.tvFaixas->isEnabled() && Aba.tvFaixas->isVisible()) {
        Aba.tvFaixas->setFocus();
        Aba.tvFaixas->setFocusedColumn(Aba.tvFaixas->columnAt(0));
    }
}

void TF_Alcadas_Compra_Detalhe::deleteRule(ApprovalTab &Aba) {
    refuseReadOnly();
    if (Aba.Regras->isEmpty())
        return;
    if (Aba.Faixas->isActive() && !Aba.Faixas->isEmpty()) {
        plat::showWarning(MsgFaixasRelacionadas);
        return;
    }
    if (!plat::confirm(QStringLiteral("Confirma a exclusão do registro?")))
        return;
    Aba.Regras->remove();
    MarcaAlteracaoPendente();
    GravaDataSet(*Aba.Regras);
    Aba.btnExcluir->setEnabled(!Aba.Regras->isEmpty());
    updateApprovalAmount(Aba);
}

void TF_Alcadas_Compra_Detalhe::deleteBand(ApprovalTab &Aba) {
    refuseReadOnly();
    if (!Aba.Faixas->isActive() || Aba.Faixas->isEmpty())
        return;
    if (!plat::confirm(QStringLiteral("Confirma a exclusão do registro?")))
        return;
    Aba.Faixas->remove();
    MarcaAlteracaoPendente();
    GravaDataSet(*Aba.Faixas);
    Aba.btnExcluirValor->setEnabled(!Aba.Faixas->isEmpty());
}

void TF_Alcadas_Compra_Detalhe::approvalAmountChanged(ApprovalTab &aba) {
    if (m_preenchendo)
        return;
    plat::Field &valor = aba.Regras->fieldByName(QStringLiteral("ALCADA_VALOR"));
    if (valor.asInteger() == 0) {
        const QVariant qtde =
            conexao().selectValue(QStringLiteral("SELECT COUNT(*) qtde FROM %1 WHERE %2 = :%3")
                                      .arg(aba.familia->tabelaFaixa, aba.familia->chaveRegra,
                                           aba.familia->chaveRegra.toLower()),
                                  {{aba.familia->chaveRegra.toLower(),
                                    aba.Regras->fieldByName(aba.familia->chaveRegra).value()}});
        if (qtde.toInt() > 0) {
            plat::showWarning(MsgFaixasAoDesmarcar);
            const Enquanto enquanto(m_preenchendo);
            valor.setAsInteger(1);
            return;
        }
    }
    updateApprovalAmount(aba);
    // The box's new value is saved at once, like any change of the row.
    aba.Regras->post();
}

void TF_Alcadas_Compra_Detalhe::CopiaRegra(ApprovalTab &Aba) {
    refuseReadOnly();
    exigeEmpresaPermitida();
    if (!Aba.Regras->isActive() || Aba.Regras->isEmpty())
        return;
    if (Aba.Regras->isEditing())
        Aba.Regras->post();
    const std::optional<QStringList> escolhido =
        escolhe(Aba.familia->sqlEscolha, parametrosEscolha());
    if (!escolhido || escolhido->isEmpty())
        return;
    const QString chave = Aba.familia->chaveRegra.toLower();
    const QVariant origem = Aba.Regras->fieldByName(Aba.familia->chaveRegra).value();
    const bool comFaixas = Aba.Faixas->isActive() && !Aba.Faixas->isEmpty();
    try {
        U_DORVA7::inTransaction([&] {
            const double nova = U_DORVA7::ProximoSequencial(Aba.familia->sequenciaCopia);
            QVariantMap parametros = {{QStringLiteral("new_") + chave, nova}, {chave, origem}};
            for (const auto &[nome, coluna] : Aba.familia->parametrosCopia)
                parametros.insert(nome, escolhido->value(coluna).toDouble());
            conexao().execute(plat::dialect::withSysdate(Aba.familia->sqlCopiaRegra), parametros);
            if (comFaixas)
                conexao().execute(plat::dialect::withSysdate(Aba.familia->sqlCopyBands),
                                  {{QStringLiteral("new_") + chave, nova},
                                   {chave, origem},
                                   {QStringLiteral("sequencia"), Aba.familia->sequenciaFaixa}});
            savePending(headerId());
        });
    } catch (const plat::SilentAbort &) {
        throw;
    } catch (const std::exception &e) {
        plat::rethrowIfConnectionLost(e);
        plat::showWarning(plat::userMessageOf(e));
        return;
    }
    MarcaAlteracaoPendente();
    if (Aba.familia->informaCopia)
        plat::showInformation(QStringLiteral("Cópia realizada com sucesso."));
    openRules(Aba);
    Aba.Regras->last();
}

void TF_Alcadas_Compra_Detalhe::levelButtonClick(plat::GridTableView *View,
                                                 const QModelIndex &Index) {
    refuseReadOnly();
    vNivelView = View;
    vNivel = View->columnAt(Index.column());
    vQuery = View->dataSet();
    const int nivel = levelOfColumn(vNivel);
    if (!nivel || !vQuery || !vQuery->isActive())
        return;
    if (vQuery->currentIndex() != Index.row())
        vQuery->setRecNo(Index.row() + 1);
    if (vQuery->fieldByName(vNivel->fieldName()).asString().trimmed().isEmpty())
        locateEmployee(View, nivel);
    else
        desvinculaFuncionario(View, nivel);
}

void TF_Alcadas_Compra_Detalhe::locateEmployee(plat::GridTableView *view, int nivel) {
    if (!vQuery->isEditing())
        vQuery->edit();
    const std::optional<QStringList> escolhido = escolhe(EscolhaFuncionario);
    if (!escolhido || escolhido->isEmpty())
        return;
    vQuery->fieldByName(QStringLiteral("NOME_N%1").arg(nivel)).setAsString(escolhido->value(1));
    vQuery->fieldByName(QStringLiteral("NIVEL_%1").arg(nivel)).setAsString(escolhido->value(2));
    view->setFocus();
    view->moveToNextCell();
}

void TF_Alcadas_Compra_Detalhe::desvinculaFuncionario(plat::GridTableView *, int nivel) {
    if (!plat::confirm(QStringLiteral("Desvincluar o Funcionário da alçada nesse nível?")))
        return;
    if (!vQuery->isEditing())
        vQuery->edit();
    vQuery->fieldByName(QStringLiteral("NOME_N%1").arg(nivel)).setAsString(QString());
    vQuery->fieldByName(QStringLiteral("NIVEL_%1").arg(nivel)).clear();
    vQuery->post();
    GravaDataSet(*vQuery);
}

void TF_Alcadas_Compra_Detalhe::B_NovoClick(QObject *sender) {
    // The rules being edited are written before the header is.
    for (plat::Query *lista :
         {Q_EstoqueValor, Q_AplicacaoDiretaValor, Q_Estoque, Q_AplicacaoDireta})
        GravaDataSet(*lista);
    TCF_DetailGridXE::B_NovoClick(sender);
}

void TF_Alcadas_Compra_Detalhe::B_GravaClick(QObject *sender) {
    refuseReadOnly();
    for (plat::Query *lista :
         {Q_EstoqueValor, Q_AplicacaoDiretaValor, Q_Estoque, Q_AplicacaoDireta})
        GravaDataSet(*lista);
    MarcaAlteracaoPendente();
    TCF_DetailGridXE::B_GravaClick(sender);
}

void TF_Alcadas_Compra_Detalhe::FormClose(QObject *, plat::CloseAction &action) {
    // A post that is refused keeps the window open (its warning shown).
    for (plat::Query *lista :
         {Q_Estoque, Q_EstoqueValor, Q_AplicacaoDireta, Q_AplicacaoDiretaValor}) {
        if (!lista->isActive() || !lista->isEditing())
            continue;
        if (!plat::guarded(this, [lista] { lista->post(); })) {
            action = plat::CloseAction::None;
            return;
        }
    }
    bool pendente = false;
    for (plat::Query *lista :
         {Q_Estoque, Q_EstoqueValor, Q_AplicacaoDireta, Q_AplicacaoDiretaValor})
        pendente = pendente || (lista->isActive() && lista->updatesPending());
    if (pendente && !plat::confirm(PerguntaSair)) {
        action = plat::CloseAction::None;
        return;
    }
    for (plat::Query *lista :
         {Q_EstoqueValor, Q_AplicacaoDiretaValor, Q_Estoque, Q_AplicacaoDireta})
        if (lista->isActive())
            lista->cancelUpdates();
}

bool TF_Alcadas_Compra_Detalhe::FormKeyPress(QObject *, QKeyEvent *) {
    // The grids take Enter to move to the next cell.
    return false;
}
