/*
 * Offers the interface languages in a combo box and, when the user picks one, stores its code and
 * display name in the application settings under the "language" group and reveals a restart
 * notice. The combo's rows come from languages() and are kept in m_languages, so a combo index
 * picks the same pair in changeLanguage. The constructor preselects the stored display name before
 * it connects the change slot.
 */
#include "home/languagepopup.h"

#include "liblumetgui/shell/applicationsettings.h"
#include "liblumetgui/shell/comboboxstylesheet.h"
#include "liblumetgui/shell/stylesheetregistry.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

#include <gsl/assert>

namespace Korvan::Gui {


// The pairs are (code, display name). The combo shows only the names, so a new language needs its
// display name spelled exactly as the stored "string" setting will hold it.
QList<QPair<QString, QString>> LanguagePopup::languages()
{
    return {{QStringLiteral("en"), QStringLiteral("English (US)")}, {QStringLiteral("zh"), QStringLiteral("简体中文")}};
}

LanguagePopup::LanguagePopup()
    : m_combo(new QComboBox())
    , m_restartMessage(new QLabel(tr("Please restart the application to apply changes")))
    , m_languages(languages())
{
    // One sheet for the whole pop-up: the shared combo box and button sheets plus a black, centred
    // 10pt rule for every label. The title overrides the label size with its own sheet.
    setStyleSheet(comboBoxStyleSheet() + StyleSheetRegistry::instance().buttonStyleSheet() +
                  QStringLiteral("QLabel{color: #000000; font-size: 10pt; text-align:center;}"));
    setContentsMargins(20, 0, 20, 0);

    auto* title = new QLabel(tr("Language selection"));
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("font-size:14pt"));

    m_combo->setObjectName(QStringLiteral("language_cb"));
    for (const auto& language : m_languages)
        m_combo->addItem(language.second);

    const QString stored = [] {
        auto settings = applicationSettings();
        settings.beginGroup(QStringLiteral("language"));
        return settings.value(QStringLiteral("string"), QStringLiteral("English")).toString();
    }();
    // The match is on display text and is exact and case-sensitive. A stored "简体中文" gives 1. A
    // name that matches no row gives -1.
    const int found = m_combo->findData(stored, Qt::DisplayRole, Qt::MatchCaseSensitive);
    // A -1 falls back to row 0, the first language.
    m_combo->setCurrentIndex(found > 0 ? found : 0);
    // Connected only now, so the initial selection stores nothing.
    connect(m_combo, qOverload<int>(&QComboBox::currentIndexChanged), this, &LanguagePopup::changeLanguage);

    m_restartMessage->setObjectName(QStringLiteral("language_restart_message"));
    m_restartMessage->setAlignment(Qt::AlignCenter);
    // Keeping the size while hidden reserves the notice's space, so showing it after a change does
    // not push the combo or the spacing around.
    QSizePolicy keepSize = m_restartMessage->sizePolicy();
    keepSize.setRetainSizeWhenHidden(true);
    m_restartMessage->setSizePolicy(keepSize);
    m_restartMessage->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addSpacing(50);
    layout->addWidget(m_combo, 0, Qt::AlignCenter);
    layout->addWidget(m_restartMessage, 0, Qt::AlignCenter);
    layout->addSpacing(50);
}

void LanguagePopup::changeLanguage(int index)
{
    // Contract: a row of m_languages. The combo and m_languages have the same length and order.
    Expects(index >= 0 && index < m_languages.size());
    auto settings = applicationSettings();
    settings.beginGroup(QStringLiteral("language"));
    // Both values are written: the code for whatever reads the language at start-up, and the name
    // for this pop-up's preselection on its next opening.
    settings.setValue(QStringLiteral("code"), m_languages[index].first);
    settings.setValue(QStringLiteral("string"), m_languages[index].second);
    m_restartMessage->show();
}

} // namespace Korvan::Gui
