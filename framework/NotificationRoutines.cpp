/*
 * Small helpers used around notifications. ValidaEmail checks an address's shape and rejects
 * listed characters and, through hasControlCharacters, any control or separator character.
 * FormataTamanhoArquivo turns a byte count into a short localized size text, and
 * TamanhoArquivoBytes reads a file's size or gives -1.
 */
#include "NotificationRoutines.h"

#include <QFileInfo>
#include <QLocale>
#include <algorithm>
#include <cmath>

namespace {

// Accented letters, and signs no mailbox name of the product's partners
// carries ("~" and "^" as the spacing modifier letters).
const QString &refusedCharacters() {
    // Built once on the first call and shared by every later call.
    static const QString recusados = QString::fromUtf8("àâêôûãõáéíóúçüñý"
                                                       "ÀÂÊÔÛÃÕÁÉÍÓÚÇÜÑÝ"
                                                       "*;:/\\|#$%&§!()][{}<>˜ˆ´ªº+¹²³");
    return recusados;
}

} // namespace

bool isControlCharacter(QChar c) {
    return c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line ||
           c.category() == QChar::Separator_Paragraph;
}

bool hasControlCharacters(const QString &text) {
    return std::any_of(text.cbegin(), text.cend(), isControlCharacter);
}

bool ValidaEmail(const QString &email) {
    // At least eight characters: an address of seven or fewer is refused before any other test.
    if (email.size() <= 7)
        return false;
    if (email.count(u'@') != 1 || !email.contains(u'.'))
        return false;
    const auto refusedEnd = [](QChar c) { return c == u'.' || c == u'@'; };
    if (refusedEnd(email.front()) || refusedEnd(email.back()))
        return false;
    const qsizetype arroba = email.indexOf(u'@');
    // The front and back checks above ensure the '@' is neither first nor last, so arroba - 1 and
    // arroba + 1 both lie inside the string.
    if (email.at(arroba - 1) == u'.' || email.at(arroba + 1) == u'.')
        return false;
    for (const QChar c : email)
        if (refusedCharacters().contains(c))
            return false;
    return !hasControlCharacters(email);
}

QString FormataTamanhoArquivo(qint64 bytes) {
    constexpr qint64 kb = 1024, mb = kb * 1024, gb = mb * 1024;
    double valor = double(bytes);
    QString unidade = QStringLiteral(" bytes");
    // The comparisons are strictly greater, so exactly 1024 stays "1024 bytes" while 1536 becomes
    // 1.5 Kb.
    if (bytes > gb) {
        valor /= double(gb);
        unidade = QStringLiteral(" Gb");
    } else if (bytes > mb) {
        valor /= double(mb);
        unidade = QStringLiteral(" Mb");
    } else if (bytes > kb) {
        valor /= double(kb);
        unidade = QStringLiteral(" Kb");
    }
    // Two decimals at most, none when they are zero, and nothing at all for
    // zero (an empty file reads " bytes").
    const double centesimos = std::round(valor * 100.0);
    if (centesimos == 0)
        return unidade;
    QString texto = QString::number(centesimos / 100.0, 'f', 2);
    // Trailing zeros are chopped only back to the decimal point: 10.00 becomes "10." then "10",
    // while 1.50 becomes "1.5".
    while (texto.endsWith(u'0'))
        texto.chop(1);
    if (texto.endsWith(u'.'))
        texto.chop(1);
    // The point written by QString::number becomes the workstation locale's decimal point.
    texto.replace(u'.', QLocale().decimalPoint());
    return texto + unidade;
}

qint64 TamanhoArquivoBytes(const QString &arquivo) {
    const QFileInfo info(arquivo);
    // A directory also gives -1.
    return info.exists() && info.isFile() ? info.size() : -1;
}
