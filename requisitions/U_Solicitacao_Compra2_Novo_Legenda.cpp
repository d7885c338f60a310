/*
 * Builds the colour legend of the requisition list: six rows, each a small filled square beside
 * the caption of the state it stands for, in a two-column grid on the form's client area.
 */
#include "U_Solicitacao_Compra2_Novo_Legenda.h"

#include <QGridLayout>
#include <QLabel>

TF_Solicitacao_Compra2_Novo_Legenda::TF_Solicitacao_Compra2_Novo_Legenda(QWidget *parent)
    : TF_Single_Form(parent) {
    setObjectName(QStringLiteral("F_Solicitacao_Compra2_Novo_Legenda"));
    setWindowTitle(QStringLiteral("Legenda"));
    const struct {
        QColor color;
        const char *text;
    } items[] = {{QColor(0x80, 0, 0x80), "Aguardando Aprovação"},
                 {QColor(0, 0x80, 0), "Aprovadas"},
                 {QColor(0xFF, 0, 0), "Não Aprovadas"},
                 {QColor(0, 0, 0xFF), "Em Compra"},
                 {QColor(Qt::black), "Compradas"},
                 {QColor(0xC0, 0xC0, 0xC0), "Baixadas"}};
    auto *grid = new QGridLayout(clientArea());
    grid->setContentsMargins(16, 12, 16, 12);
    grid->setHorizontalSpacing(10);
    int row = 0;
    // The squares and captions are numbered from 1 in the items' order (Shape1/Label1 and on), and
    // Squares and Captions are filled in that same order, so index i of both lists is the same
    // state.
    for (const auto &item : items) {
        auto *square = new QLabel(clientArea());
        square->setObjectName(QStringLiteral("Shape%1").arg(row + 1));
        square->setFixedSize(16, 16);
        // Without an auto-filled background the palette's Window colour would not paint the
        // square.
        square->setAutoFillBackground(true);
        square->setFrameShape(QFrame::Box);
        QPalette palette = square->palette();
        palette.setColor(QPalette::Window, item.color);
        square->setPalette(palette);
        auto *label = new QLabel(QString::fromUtf8(item.text), clientArea());
        label->setObjectName(QStringLiteral("Label%1").arg(row + 1));
        grid->addWidget(square, row, 0);
        grid->addWidget(label, row, 1);
        Squares << square;
        Captions << label;
        ++row;
    }
    grid->setColumnStretch(1, 1);
    // Captions take the spare width, and the empty row after the last one takes the spare height,
    // which keeps the rows packed at the top.
    grid->setRowStretch(row, 1);
}
