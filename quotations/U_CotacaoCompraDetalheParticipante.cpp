/*
 * Adds one or more suppliers as participants of the quotation open in the detail. Two panels,
 * suggested and all, each pair a field combo, an operator combo, an upper-cased search text and a
 * button with a read-only multi-select grid over Q_Sugerido or Q_Todos. Both queries are keyed by
 * the quotation id, process year and process number, taken from the owner list's main table or the
 * detail's MainTable. m_list follows the grid worked in last, through focus, selection, its search
 * button, Enter and double click, and OK adds that grid's selected suppliers. Each supplier must
 * pass check before InsereFornecedor; a refusal stops the batch, reopens both lists and is
 * rethrown. The SQL comes from suppliersearch, which rewrites it for searches and sorting.
 */
#include "U_CotacaoCompraDetalheParticipante.h"

#include "QuotationSheetView.h"
#include "RequisitionPicking.h"
#include "SupplierSearch.h"
#include "U_CotacaoCompra.h"
#include "U_CotacaoCompraDetalhe.h"
#include "U_DORVA.h"
#include "U_Datamodule_Library.h"
#include "U_Loading.h"
#include "app/Application.h"
#include "app/Error.h"
#include "data/Database.h"
#include "data/Param.h"
#include "data/Pipeline.h"
#include "data/Query.h"
#include "dbcontrols/DataSource.h"
#include "grids/DBGrid.h"
#include "grids/GridColumn.h"
#include "lang/Translator.h"
#include "windows/Button.h"
#include "windows/MessageBox.h"
#include "windows/WaitCursor.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>

// Cleared by the destructor when it still points to the form being destroyed.
TF_CotacaoCompraDetalheParticipante *F_CotacaoCompraDetalheParticipante = nullptr;

namespace {

const QString InativoTexto = QStringLiteral(
    "Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de "
    "Entidades! ");
const QString SemHomologacaoTexto = QStringLiteral(
    "ATENÇÃO! O Fornecedor não possui homologação BRC vigente. Por favor verifique.");

// Accepts Return or keypad Enter only when no modifier other than the keypad flag is held, so
// Shift+Enter is not Enter here.
bool isEnter(const QKeyEvent *key) {
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
           (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Finds the column by name case-insensitively, giving -1 when the query has no such field.
int fieldIndexOf(const plat::Query &q, const QString &name) {
    const QStringList names = q.fieldNames();
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// A null query, a closed or empty one, a missing field and a null field all give an invalid
// QVariant.
QVariant currentValueOf(plat::Query *q, const QString &name) {
    if (!q || !q->isActive() || q->isEmpty())
        return {};
    plat::Field *f = q->findField(name);
    return f && !f->isNull() ? f->value() : QVariant();
}

} // namespace

TF_CotacaoCompraDetalheParticipante::TF_CotacaoCompraDetalheParticipante(QWidget *parent)
    : TFilter(parent) {
    setObjectName(QStringLiteral("F_CotacaoCompraDetalheParticipante"));
    setWindowTitle(QStringLiteral("Adiciona Participante na Cotação de Compra"));
    setBorderStyle(plat::BorderStyle::Sizeable);

    auto query = [this](const QString &name, const QStringList &sql) {
        auto *q = new plat::Query(this);
        q->setObjectName(name);
        q->setDatabaseName(DATA_BASE);
        q->setSql(sql);
        return q;
    };
    // Both queries start from suppliersearch's base SQL; search and sortBy later replace their
    // text.
    Q_Sugerido = query(QStringLiteral("Q_Sugerido"), suppliersearch::suggestedSql());
    Q_Todos = query(QStringLiteral("Q_Todos"), suppliersearch::othersSql());
    DS_Sugerido = new plat::DataSource(Q_Sugerido, this);
    DS_Sugerido->setObjectName(QStringLiteral("DS_Sugerido"));
    DS_Todos = new plat::DataSource(Q_Todos, this);
    DS_Todos->setObjectName(QStringLiteral("DS_Todos"));

    QFont bold = font();
    bold.setBold(true);
    // Bundles one panel's widgets so that one builder serves both sides.
    struct Panel {
        QGroupBox *group;
        QComboBox *field;
        QComboBox *op;
        QLineEdit *text;
        plat::Button *button;
        plat::DBGrid *grid;
    };
    auto panel = [&](const QString &title, const char *group, const char *field, const char *op,
                     const char *text, const char *button, const QString &caption, const char *grid,
                     plat::Query *q) {
        Panel p;
        p.group = new QGroupBox(title, clientArea());
        p.group->setObjectName(QLatin1String(group));
        p.field = new QComboBox(p.group);
        p.field->setObjectName(QLatin1String(field));
        p.field->addItems(suppliersearch::fields());
        p.op = new QComboBox(p.group);
        p.op->setObjectName(QLatin1String(op));
        p.op->addItems(suppliersearch::operators());
        p.op->setFont(bold);
        p.text = new QLineEdit(p.group);
        p.text->setObjectName(QLatin1String(text));
        // What is typed is searched in upper case.
        connect(p.text, &QLineEdit::textEdited, p.text, [edit = p.text](const QString &typed) {
            const QString upper = typed.toUpper();
            if (upper != typed) {
                const int at = edit->cursorPosition();
                edit->setText(upper);
                edit->setCursorPosition(at);
            }
        });
        p.button = new plat::Button(p.group, QLatin1String(button), caption);
        p.grid = new plat::DBGrid(p.group, QLatin1String(grid));
        p.grid->setDataSet(q);
        p.grid->setReadOnly(true);
        p.grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        p.grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
        // The field names are the grid query's own column names; only CNPJ is shown through a
        // formatted field.
        const struct {
            const char *field;
            const char *caption;
        } columns[] = {{"Fornecedor", "Fornecedor"},
                       {"Razão Social", "Razão Social"},
                       {"Nome Fantasia", "Nome Fantasia"},
                       {"CNPJ_FORMATADO", "CPF/CNPJ"}};
        // Numbering starts at 1, so the columns are named DBGrid1Column1 to DBGrid1Column4, the
        // keys buildTranslator uses.
        int i = 1;
        for (const auto &c : columns)
            p.grid->createColumn(QLatin1String(grid) + QStringLiteral("Column%1").arg(i++),
                                 QString::fromUtf8(c.field), QString::fromUtf8(c.caption));
        auto *search = new QHBoxLayout;
        search->addWidget(p.field);
        search->addWidget(p.op);
        search->addWidget(p.text, 1);
        search->addWidget(p.button);
        auto *layout = new QVBoxLayout(p.group);
        layout->addLayout(search);
        layout->addWidget(p.grid, 1);
        return p;
    };
    const Panel sugeridos =
        panel(QStringLiteral("Sugeridos"), "GroupBox1", "ComboBox1", "ComboBox2", "Word_Search1",
              "B_PesquisaSugerido", QStringLiteral("&Pesquisar"), "DBGrid1", Q_Sugerido);
    const Panel todos =
        panel(QStringLiteral("Todos"), "GroupBox2", "ComboBox3", "ComboBox4", "Word_Search2",
              "B_PesquisaTodos", QStringLiteral("P&esquisar"), "DBGrid2", Q_Todos);
    GroupBox1 = sugeridos.group;
    ComboBox1 = sugeridos.field;
    ComboBox2 = sugeridos.op;
    Word_Search1 = sugeridos.text;
    B_PesquisaSugerido = sugeridos.button;
    DBGrid1 = sugeridos.grid;
    GroupBox2 = todos.group;
    ComboBox3 = todos.field;
    ComboBox4 = todos.op;
    Word_Search2 = todos.text;
    B_PesquisaTodos = todos.button;
    DBGrid2 = todos.grid;
    // Until the buyer works in a list, OK adds from the suggested one.
    m_list = DBGrid1;

    auto *layout = new QHBoxLayout(clientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(GroupBox1, 1);
    layout->addWidget(GroupBox2, 1);

    B_PesquisaSugerido->OnClick = [this](QObject *s) { B_PesquisaSugeridoClick(s); };
    B_PesquisaTodos->OnClick = [this](QObject *s) { B_PesquisaTodosClick(s); };
    // Each handler runs through plat::guarded with its grid as the sender.
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this,
            [this] { plat::guarded(DBGrid1, [this] { DBGrid1DblClick(DBGrid1); }); });
    connect(DBGrid2, &QAbstractItemView::doubleClicked, this,
            [this] { plat::guarded(DBGrid2, [this] { DBGrid2DblClick(DBGrid2); }); });
    connect(DBGrid1, &plat::GridTableView::titleClicked, this, [this](plat::GridColumn *column) {
        plat::guarded(DBGrid1, [this, column] { DBGrid1TitleClick(column); });
    });
    connect(DBGrid2, &plat::GridTableView::titleClicked, this, [this](plat::GridColumn *column) {
        plat::guarded(DBGrid2, [this, column] { DBGrid2TitleClick(column); });
    });
    // The list worked in last is the one "&OK" adds from, whatever holds
    // the focus when it is pressed.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        // now is null when focus leaves the application, and then the current list is kept.
        if (!now)
            return;
        if (GroupBox1->isAncestorOf(now))
            m_list = DBGrid1;
        else if (GroupBox2->isAncestorOf(now))
            m_list = DBGrid2;
    });
    // A new selection makes its grid the current list, while clearing a selection leaves m_list as
    // it was.
    for (plat::DBGrid *grid : {DBGrid1, DBGrid2})
        connect(grid->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this, grid] {
            if (grid->selectionModel()->hasSelection())
                m_list = grid;
        });

    buildTranslator();
    // Both lists wide enough for their four columns side by side.
    setClientSize(1300, 480);
    OnShow = [this](QObject *s) { FormShow(s); };
}

TF_CotacaoCompraDetalheParticipante::~TF_CotacaoCompraDetalheParticipante() {
    // The grids may not outlive the rows they show.
    DBGrid1->setDataSet(nullptr);
    DBGrid2->setDataSet(nullptr);
    if (F_CotacaoCompraDetalheParticipante == this)
        F_CotacaoCompraDetalheParticipante = nullptr;
}

void TF_CotacaoCompraDetalheParticipante::buildTranslator() {
    siLang_F_CotacaoCompraDetalheParticipante = new plat::Translator(this, MainLangDispatcher());
    siLang_F_CotacaoCompraDetalheParticipante->setObjectName(
        QStringLiteral("siLang_F_CotacaoCompraDetalheParticipante"));
    plat::Translator &t = *siLang_F_CotacaoCompraDetalheParticipante;
    t.addProperty(QString(), "windowTitle",
                  {QStringLiteral("Adiciona Participante na Cotação de Compra"),
                   QStringLiteral("Agrega Participante en la Cotización de Compra"),
                   QStringLiteral("Add Participant to the Purchase Quotation")});
    t.addProperty(
        QStringLiteral("GroupBox1"), "title",
        {QStringLiteral("Sugeridos"), QStringLiteral("Sugeridos"), QStringLiteral("Suggested")});
    t.addProperty(QStringLiteral("GroupBox2"), "title",
                  {QStringLiteral("Todos"), QStringLiteral("Todos"), QStringLiteral("All")});
    t.addCaption(
        QStringLiteral("B_PesquisaSugerido"),
        {QStringLiteral("&Pesquisar"), QStringLiteral("&Buscar"), QStringLiteral("&Search")});
    t.addCaption(
        QStringLiteral("B_PesquisaTodos"),
        {QStringLiteral("P&esquisar"), QStringLiteral("B&uscar"), QStringLiteral("S&earch")});
    t.addCaption(
        QStringLiteral("B_Cancela"),
        {QStringLiteral("&Cancela"), QStringLiteral("&Cancelar"), QStringLiteral("&Cancel")});
    const QList<QStringList> captions = {
        {"Column1", "Fornecedor", "Proveedor", "Supplier"},
        {"Column2", "Razão Social", "Razón Social", "Company Name"},
        {"Column3", "Nome Fantasia", "Nombre Fantasía", "Trade Name"},
        {"Column4", "CPF/CNPJ", "CPF/CNPJ", "Tax ID"},
    };
    // Both grids get the same four captions under their own column names.
    for (const char *grid : {"DBGrid1", "DBGrid2"})
        for (const QStringList &c : captions)
            t.addProperty(QLatin1String(grid) + c.first(), "caption", c.mid(1));
    // The field and operator lists: what the buyer reads. The search takes
    // the chosen position in the fixed lists, never the shown text.
    const QList<QStringList> fieldTexts = {{"Proveedor", "Supplier"},
                                           {"Razón Social", "Company Name"},
                                           {"Nombre Fantasía", "Trade Name"},
                                           {"CNPJ", "Tax ID"}};
    // Each field string starts with the Portuguese text from suppliersearch::fields and adds the
    // Spanish and English. This assumes that list has at least four entries.
    for (int i = 0; i < fieldTexts.size(); ++i)
        t.addString(QStringLiteral("Field%1").arg(i),
                    QStringList{suppliersearch::fields().at(i)} + fieldTexts[i]);
    const QList<QStringList> operatorTexts = {
        {"Contiene", "Contains"}, {"Comienza con", "Starts with"}, {"Termina con", "Ends with"}};
    // operatorTexts.value gives an empty list past its three rows, so any further operator keeps
    // only its Portuguese text.
    for (int i = 0; i < suppliersearch::operators().size(); ++i)
        t.addString(QStringLiteral("Operator%1").arg(i),
                    QStringList{suppliersearch::operators().at(i)} + operatorTexts.value(i));
    t.apply();
    // The combo items are not object properties, so they are set from the translator's strings now
    // and again on every language change.
    translateLists();
    if (plat::LangDispatcher *dispatcher = MainLangDispatcher())
        connect(dispatcher, &plat::LangDispatcher::languageChanged, this,
                &TF_CotacaoCompraDetalheParticipante::translateLists);
}

// Items are renamed by position, which holds because both combos were filled in the fixed order
// the Field and Operator strings were registered in.
void TF_CotacaoCompraDetalheParticipante::translateLists() {
    const plat::Translator &t = *siLang_F_CotacaoCompraDetalheParticipante;
    for (QComboBox *field : {ComboBox1, ComboBox3})
        for (int i = 0; i < field->count(); ++i)
            field->setItemText(i, t.string(QStringLiteral("Field%1").arg(i)));
    for (QComboBox *op : {ComboBox2, ComboBox4})
        for (int i = 0; i < op->count(); ++i)
            op->setItemText(i, t.string(QStringLiteral("Operator%1").arg(i)));
}

TF_CotacaoCompraDetalhe &TF_CotacaoCompraDetalheParticipante::sheetForm() const {
    return TF_CotacaoCompraDetalhe::detailOf(this);
}

QString TF_CotacaoCompraDetalheParticipante::Predicado(const QString &operador,
                                                       const QString &valor) const {
    return suppliersearch::predicate(operador, valor);
}

QString TF_CotacaoCompraDetalheParticipante::RetiraString(const QString &texto) const {
    return suppliersearch::digitsOnly(texto);
}

// Every show resets both panels to the default field and operator and reloads both lists
// unfiltered.
void TF_CotacaoCompraDetalheParticipante::FormShow(QObject *) {
    B_Cancela->setFixedWidth(qMax(76, B_Cancela->sizeHint().width()));
    for (QComboBox *field : {ComboBox1, ComboBox3})
        field->setCurrentIndex(suppliersearch::DefaultField);
    for (QComboBox *op : {ComboBox2, ComboBox4})
        op->setCurrentIndex(suppliersearch::DefaultOperator);
    reopenBoth();
}

void TF_CotacaoCompraDetalheParticipante::reopenBoth() {
    // Both opens are queued on one pipeline and sent together by send().
    plat::Pipeline pipeline(plat::Database::named(DATA_BASE));
    TF_CotacaoCompraDetalhe &d = sheetForm();
    // The quotation keys come from the owner list's main table when there is one, otherwise from
    // the detail's MainTable.
    plat::Query *processo = d.ownerList() ? d.ownerList()->Q_Maintable : d.MainTable;
    for (plat::Query *query : {Q_Sugerido, Q_Todos}) {
        query->close();
        for (const char *name : {"id_cotacao_compra", "ano_processo", "numero_processo"})
            query->paramByName(QLatin1String(name))
                .setValue(currentValueOf(processo, QLatin1String(name)));
        query->open(pipeline);
    }
    pipeline.send();
}

// Rewrites the SQL for the chosen field and operator positions, binds the quotation keys again and
// binds pParametro from searchValue. A null search value clears the parameter instead of binding
// an empty string.
void TF_CotacaoCompraDetalheParticipante::search(plat::Query &query, QComboBox *field,
                                                 QComboBox *op, QLineEdit *text, bool suggested) {
    plat::WaitCursor wait;
    const int f = field->currentIndex();
    const int o = op->currentIndex();
    const QStringList sql = suggested ? suppliersearch::withSuggestedSearch(query.sql(), f, o)
                                      : suppliersearch::withOthersSearch(query.sql(), f, o);
    query.close();
    query.setSql(sql);
    TF_CotacaoCompraDetalhe &d = sheetForm();
    plat::Query *processo = d.ownerList() ? d.ownerList()->Q_Maintable : d.MainTable;
    for (const char *name : {"id_cotacao_compra", "ano_processo", "numero_processo"})
        query.paramByName(QLatin1String(name))
            .setValue(currentValueOf(processo, QLatin1String(name)));
    const QVariant value = suppliersearch::searchValue(f, o, text->text());
    plat::Param &parameter = query.paramByName(QStringLiteral("pParametro"));
    if (value.isNull())
        parameter.clear();
    else
        parameter.setAsString(value.toString());
    query.open();
}

void TF_CotacaoCompraDetalheParticipante::B_PesquisaSugeridoClick(QObject *) {
    m_list = DBGrid1;
    search(*Q_Sugerido, ComboBox1, ComboBox2, Word_Search1, true);
}

void TF_CotacaoCompraDetalheParticipante::B_PesquisaTodosClick(QObject *) {
    m_list = DBGrid2;
    search(*Q_Todos, ComboBox3, ComboBox4, Word_Search2, false);
}

// Keeps the quotation keys and, when the query has a pParametro, its value. It reorders the SQL by
// the clicked column and binds both again. An unsearched list has no pParametro, so nothing is
// bound for it.
void TF_CotacaoCompraDetalheParticipante::sortBy(plat::Query &query, plat::GridColumn *column) {
    if (!column)
        return;
    plat::WaitCursor wait;
    // The search's value stays bound: only the order changes.
    QVariant value;
    if (plat::Param *p = query.findParam(QStringLiteral("pParametro")))
        value = p->value();
    const bool searched = query.findParam(QStringLiteral("pParametro")) != nullptr;
    QVariantMap keys;
    for (const char *name : {"id_cotacao_compra", "ano_processo", "numero_processo"})
        keys.insert(QLatin1String(name), query.paramByName(QLatin1String(name)).value());
    query.close();
    query.setSql(suppliersearch::orderedBy(query.sql(), column->fieldName()));
    for (auto it = keys.cbegin(); it != keys.cend(); ++it)
        query.paramByName(it.key()).setValue(it.value());
    if (searched) {
        plat::Param &parameter = query.paramByName(QStringLiteral("pParametro"));
        if (value.isNull())
            parameter.clear();
        else
            parameter.setAsString(value.toString());
    }
    query.open();
}

void TF_CotacaoCompraDetalheParticipante::DBGrid1TitleClick(plat::GridColumn *column) {
    sortBy(*Q_Sugerido, column);
}

void TF_CotacaoCompraDetalheParticipante::DBGrid2TitleClick(plat::GridColumn *column) {
    sortBy(*Q_Todos, column);
}

// The window sees the keys first (its Enter rule would move on): Enter
// searches in a search text and adds from a grid.
bool TF_CotacaoCompraDetalheParticipante::FormKeyPress(QObject *sender, QKeyEvent *key) {
    // Each key handler returns false for anything but Enter, which then falls through to the
    // base's handling; keys inside a grid's viewport count for that grid.
    QWidget *focus = focusWidget();
    if (focus == Word_Search1)
        return Word_Search1KeyDown(focus, key) || TFilter::FormKeyPress(sender, key);
    if (focus == Word_Search2)
        return Word_Search2KeyDown(focus, key) || TFilter::FormKeyPress(sender, key);
    if (focus && (focus == DBGrid1 || DBGrid1->isAncestorOf(focus)))
        return DBGrid1KeyDown(focus, key) || TFilter::FormKeyPress(sender, key);
    if (focus && (focus == DBGrid2 || DBGrid2->isAncestorOf(focus)))
        return DBGrid2KeyDown(focus, key) || TFilter::FormKeyPress(sender, key);
    return TFilter::FormKeyPress(sender, key);
}

// Enter in a grid makes that grid the current list and adds its selection, as OK would.
bool TF_CotacaoCompraDetalheParticipante::DBGrid1KeyDown(QObject *, QKeyEvent *key) {
    if (!isEnter(key))
        return false;
    m_list = DBGrid1;
    plat::guarded(DBGrid1, [this] { B_OKClick(DBGrid1); });
    return true;
}

bool TF_CotacaoCompraDetalheParticipante::DBGrid2KeyDown(QObject *, QKeyEvent *key) {
    if (!isEnter(key))
        return false;
    m_list = DBGrid2;
    plat::guarded(DBGrid2, [this] { B_OKClick(DBGrid2); });
    return true;
}

void TF_CotacaoCompraDetalheParticipante::DBGrid1DblClick(QObject *) {
    m_list = DBGrid1;
    B_OKClick(DBGrid1);
}

void TF_CotacaoCompraDetalheParticipante::DBGrid2DblClick(QObject *) {
    m_list = DBGrid2;
    B_OKClick(DBGrid2);
}

// Enter in a search text runs that panel's search instead of moving to the next field.
bool TF_CotacaoCompraDetalheParticipante::Word_Search1KeyDown(QObject *, QKeyEvent *key) {
    if (!isEnter(key))
        return false;
    plat::guarded(Word_Search1, [this] { B_PesquisaSugeridoClick(Word_Search1); });
    return true;
}

bool TF_CotacaoCompraDetalheParticipante::Word_Search2KeyDown(QObject *, QKeyEvent *key) {
    if (!isEnter(key))
        return false;
    plat::guarded(Word_Search2, [this] { B_PesquisaTodosClick(Word_Search2); });
    return true;
}

// Returns the selected suppliers' codes in grid order rather than click order: selecting rows 5
// and then 2 gives row 2's code first. An inactive or empty query, or a grid without a selection
// model, gives an empty list.
QList<double> TF_CotacaoCompraDetalheParticipante::selected(plat::DBGrid *grid) const {
    QList<double> suppliers;
    plat::Query *q = grid->dataSet();
    if (!q || !q->isActive() || q->isEmpty() || !grid->selectionModel())
        return suppliers;
    QList<int> rows;
    for (const QModelIndex &index : grid->selectionModel()->selectedRows())
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    const int column = fieldIndexOf(*q, QStringLiteral("Fornecedor"));
    for (int row : std::as_const(rows))
        if (row >= 0 && row < q->recordCount())
            suppliers << q->valueAt(row, column).toDouble();
    return suppliers;
}

// Checks, in order, that the supplier's entity is active and, when the BRC parameter is 1 and the
// sheet tracks items, that it has a homologation covering every tracked material type. Any failure
// shows its message and aborts.
void TF_CotacaoCompraDetalheParticipante::check(double supplier) {
    if (supplierEntityActive(supplier) == 0) {
        plat::showError(InativoTexto);
        plat::abort();
    }
    TF_CotacaoCompraDetalhe &d = sheetForm();
    if (!d.Q_Material->isActive())
        d.Q_Material->open();
    const bool brc =
        d.Q_Parametros->isActive() && !d.Q_Parametros->isEmpty() &&
        d.Q_Parametros->fieldByName(QStringLiteral("UTILIZA_NORMATIVA_BRC")).asInteger() == 1;
    // Without BRC, or with no tracked items, the homologation checks are skipped.
    if (!brc || d.view().trackedItems() <= 0)
        return;
    const int homologacao = d.VerificaHologBRCFornecedor(supplier);
    if (homologacao < 1) {
        plat::showError(SemHomologacaoTexto);
        plat::abort();
    }
    // Every tracked material of the quotation, read without moving the
    // sheet's current row.
    plat::Query &materiais = *d.Q_Material;
    const int columnType = fieldIndexOf(materiais, QStringLiteral("ID_TIPO_MATERIAL_BRC"));
    const int columnDescription = fieldIndexOf(materiais, QStringLiteral("DESC_TIPO_MATERIAL_BRC"));
    // The material query is walked by row index, so the sheet's current material does not move;
    // rows with no type or a type of 0 or less are skipped.
    for (int row = 0; row < materiais.recordCount(); ++row) {
        const QVariant tipo = materiais.valueAt(row, columnType);
        if (tipo.isNull() || tipo.toDouble() <= 0)
            continue;
        const picking::HomologationEntry e =
            picking::homologationEntry(*d.Q_TipoMaterialHomologBRC, tipo, homologacao);
        if (e.entry.isNull() || e.entry.toDouble() <= 0) {
            plat::showError(picking::notHomologatedMessage(
                tipo, materiais.valueAt(row, columnDescription).toString(), e));
            plat::abort();
        }
    }
}

// An empty selection is refused before anything is inserted.
void TF_CotacaoCompraDetalheParticipante::addSuppliers(plat::DBGrid *grid) {
    TF_CotacaoCompraDetalhe &d = sheetForm();
    const QList<double> suppliers = selected(grid);
    if (suppliers.isEmpty()) {
        plat::showError(QStringLiteral("Selecione pelo menos um Fornecedor"));
        plat::abort();
    }
    if (d.loading())
        d.loading()->ExecutaLoading(
            &d, QStringLiteral("Adicionando fornecedor(es). Por favor aguarde..."), Qt::black, 170);
    // The material whose contract may set the terms: the one the sheet
    // showed when OK was pressed, for every supplier of the batch (building
    // a new column closes the comparison, which reopens on its first row).
    if (!d.Q_Material->isActive())
        d.Q_Material->open();
    // Read once before the loop, so every supplier of the batch is inserted against the same
    // material.
    const double material =
        currentValueOf(d.Q_Material, QStringLiteral("CODIGO_MATERIAL")).toDouble();
    // The grid's controls stay disabled while the batch runs and are enabled again on both the
    // success and the failure path.
    grid->dataSet()->disableControls();
    try {
        for (double supplier : suppliers) {
            check(supplier);
            d.InsereFornecedor(material, supplier);
        }
    } catch (...) {
        // The batch stops at this supplier; both lists show again who may
        // still be added, and the error (a refusal already shown) goes on.
        grid->dataSet()->enableControls();
        if (d.loading())
            d.loading()->hide();
        reopenBoth();
        throw;
    }
    // The search closes on this OK: its lists are not read again.
    grid->dataSet()->enableControls();
}

void TF_CotacaoCompraDetalheParticipante::B_OKClick(QObject *sender) {
    // Adds from the current list, whatever holds the focus; the base OK runs only after every
    // supplier has been added.
    addSuppliers(m_list);
    TFilter::B_OKClick(sender);
}
