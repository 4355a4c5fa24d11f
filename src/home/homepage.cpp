/*
 * Builds the welcome page as two columns between stretches. On the left are the logo and the
 * welcome line with the software name. On the right are two cards made by makeCard: one holds the
 * OPEN button and a button per recent file, the other holds the user-manual button. The page does
 * no file work itself: OPEN is passed on as openExperiment, and openRecentFile checks a recent
 * file's existence and extension before doOpenExperiment carries its path on.
 */
#include "home/homepage.h"

#include "home/experimentfiles.h"

#include "liblumetgui/popup/popupwidget.h"
#include "liblumetgui/shell/stylesheetregistry.h"
#include "liblumetqt/model/twinfos.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace Korvan::Gui {

namespace {

// Wraps a content layout in a card: a green header with the icon and title spaced by stretches,
// over a white bordered body. The stretch of 0 against 4 gives the body all the spare height.
QWidget* makeCard(const QString& iconPath, const QString& title, QLayout* content)
{
    auto* card = new QWidget();
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new QWidget();
    // The .QWidget selector matches plain QWidget instances only, so the labels inside the header
    // do not take the green background.
    header->setStyleSheet(QStringLiteral(".QWidget{background-color: #00a651;}"));
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(5, 5, 5, 5);
    auto* icon = new QLabel();
    const QPixmap picture(iconPath);
    // A missing resource gives a null pixmap; the label is then left empty instead of being
    // scaled.
    if (!picture.isNull())
        icon->setPixmap(picture.scaled(40, 40, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    auto* titleLabel = new QLabel(title);
    titleLabel->setStyleSheet(QStringLiteral(".QLabel{color: white;font-family:\"Familiar Pro\" ;font:14pt;}"));
    headerLayout->addStretch(1);
    headerLayout->addWidget(icon);
    headerLayout->addStretch(1);
    headerLayout->addWidget(titleLabel);
    headerLayout->addStretch(2);

    auto* body = new QWidget();
    body->setStyleSheet(QStringLiteral(".QWidget{background-color: white; border: 1px solid #E4E4E4;}"));
    // setLayout reparents the layout's widgets to the body, so the caller can build the content
    // layout without a parent.
    body->setLayout(content);
    layout->addWidget(header, 0);
    layout->addWidget(body, 4);
    return card;
}

} // namespace

QUrl userManualAddress()
{
    return QUrl(QStringLiteral("https://www.example.invalid/lp950-analysis-user-manual.pdf"));
}

HomePage::HomePage(const QStringList& recent_files, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("HomePage"));
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("QWidget{background: transparent;border-image: none}"));

    auto* page = new QHBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);

    // Left column: the brand and the welcome.
    auto* left = new QVBoxLayout();
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(0);
    auto* logoBlock = new QWidget();
    auto* logoLayout = new QVBoxLayout(logoBlock);
    logoLayout->setContentsMargins(0, 0, 0, 0);
    auto* logo = new QLabel();
    const QPixmap logoPicture(QStringLiteral(":/images/logo-hollin-inverted.png"));
    if (!logoPicture.isNull())
        logo->setPixmap(logoPicture.scaled(300, 300, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    logoLayout->addWidget(logo);

    auto* welcomeBlock = new QWidget();
    auto* welcomeLayout = new QHBoxLayout(welcomeBlock);
    welcomeLayout->setContentsMargins(0, 0, 0, 0);
    welcomeLayout->setSpacing(0);
    auto* appIcon = new QLabel(this);
    const QPixmap droplet(QStringLiteral(":/zav/zav_analyzer_icon_droplet_only.png"));
    if (!droplet.isNull())
        appIcon->setPixmap(droplet.scaled(200, 200, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    welcomeLayout->addWidget(appIcon, 1);
    auto* texts = new QVBoxLayout();
    auto* welcome = new QLabel(tr("Welcome to"));
    auto* name = new QLabel(tr(QString::fromStdWString(TWInfos().softwareName).toUtf8().constData()));
    name->setWordWrap(true);
    for (QLabel* label : {welcome, name})
        label->setStyleSheet(QStringLiteral("font-size: 15pt; color: #FFFFFF;"));
    texts->addStretch();
    texts->addWidget(welcome);
    texts->addWidget(name);
    texts->addStretch();
    welcomeLayout->addLayout(texts, 10);
    welcomeLayout->addSpacing(50);
    left->addStretch();
    left->addWidget(logoBlock);
    left->addStretch();
    left->addWidget(welcomeBlock);
    left->addStretch();

    // Right column: the two cards.
    auto* experiments = new QVBoxLayout();
    experiments->setContentsMargins(20, 20, 20, 20);
    auto* openRow = new QHBoxLayout();
    auto* open = new QPushButton(tr("OPEN"));
    open->setObjectName(QStringLiteral("HomeOpenButton"));
    open->setStyleSheet(QStringLiteral("QPushButton{background-color:#000000; font-size: 12pt; color: white; border-radius: 15px; "
                                       "min-height:30px}.QPushButton:hover{ background-color: #9B9B9B; }"));
    // OPEN only emits a signal; the page's owner decides how a file is chosen.
    connect(open, &QPushButton::clicked, this, &HomePage::openExperiment);
    openRow->addStretch(1);
    openRow->addWidget(open, 3);
    openRow->addStretch(1);
    experiments->addLayout(openRow);
    experiments->addStretch(0);
    auto* recentTitle = new QLabel(tr("Recent files:"));
    recentTitle->setStyleSheet(QStringLiteral("QLabel{font-size: 10pt; color:#000000; }"));
    experiments->addWidget(recentTitle);
    // One button is made per entry, in the given order. It shows only the file name, while the
    // full path stays in the slot. An empty list leaves just the title.
    for (const QString& path : recent_files) {
        auto* entry = new QPushButton(QIcon(QStringLiteral(":/zav/zav_analyzer_icon.png")), QFileInfo(path).fileName());
        entry->setObjectName(QStringLiteral("RecentFileButton"));
        entry->setIconSize(QSize(18, 18));
        entry->setAttribute(Qt::WA_MouseTracking);
        entry->setStyleSheet(QStringLiteral("QPushButton{background-color: white; border: none;text-align:left;}"
                                            "QPushButton:hover{text-decoration: underline;color:#000000;}"));
        // The path is captured by value because the loop variable is gone by the time the button
        // is clicked.
        connect(entry, &QPushButton::clicked, this, [this, path] { openRecentFile(path); });
        experiments->addWidget(entry);
    }
    experiments->addStretch(0);

    auto* started = new QHBoxLayout();
    auto* manual = new QPushButton(QIcon(QStringLiteral(":/images/hompage_start_guide.png")), tr("User Manual"));
    manual->setCursor(Qt::PointingHandCursor);
    manual->setIconSize(QSize(32, 32));
    manual->setStyleSheet(QStringLiteral("QPushButton{background-color: white; border: none;text-align:center; color: #000000;"
                                         "font-size: 13pt;}QPushButton:hover{text-decoration: underline;}"));
    connect(manual, &QPushButton::clicked, this, [] { QDesktopServices::openUrl(userManualAddress()); });
    started->addStretch(2);
    started->addWidget(manual, 4);
    started->addStretch(2);

    auto* right = new QVBoxLayout();
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    right->addStretch(1);
    // With the stretches 1, 6, 1, 6, 1, each card gets 6 of the 15 shares of spare height.
    right->addWidget(makeCard(QStringLiteral(":/zav/zav_analyzer_icon.png"), tr("EXPERIMENTS"), experiments), 6);
    right->addStretch(1);
    right->addWidget(makeCard(QStringLiteral(":/images/homepage_getting_started.png"), tr("GETTING STARTED"), started), 6);
    right->addStretch(1);

    // With the stretches 1, 4, 2, 4, 1, each column gets 4 of the 12 shares of spare width.
    page->addStretch(1);
    page->addLayout(left, 4);
    page->addStretch(2);
    page->addLayout(right, 4);
    page->addStretch(1);
}

void HomePage::openRecentFile(const QString& path)
{
    // A vanished file gets an error pop-up and no signal. An existing file whose extension is not
    // openable is ignored silently. Examples are "run.lmx" while legacyFormatSwitch is off, and
    // "run.ZAVDATA", because the match is case-sensitive.
    if (!QFileInfo::exists(path)) {
        LibLumetGui::PopUpWidget::displayError(this, tr("This file has been renamed, moved or deleted."),
                                               StyleSheetRegistry::instance().buttonStyleSheet());
        return;
    }
    if (hasOpenableExtension(path.toStdWString()))
        emit doOpenExperiment(path);
}

} // namespace Korvan::Gui
