// Pictures of the regulated edition's panels and pop-ups, taken on the in-memory regulated service
// with an experiment of their own (the tool's window runs the research edition).

#include "extrashots.h"

#include "shell/mainwindow.h"

#include "pages/export/reportpanel.h"
#include "pages/export/signatureadaptor.h"
#include "pages/export/signaturepage.h"
#include "pages/results/viewresultstablewithheader.h"

#include "liblumetgui/help/helpinfowidget.h"
#include "liblumetgui/popup/popupwidget.h"
#include "liblumetgui/regulated/audittrailviewer.h"
#include "liblumetgui/regulated/loginbutton.h"
#include "liblumetgui/regulated/loginpopup.h"

#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/display/displayhelpers.h"
#include "liblumetqt/experimentmvc/audittrailmodel.h"
#include "liblumetqt/model/twinfos.h"
#include "liblumetqt/regulated/fakeregulatoryservice.h"

#include "libelectronicrecords/regulatoryservices.h"
#include "libelectronicrecords/usermanagement.h"

#include "support/datasetfixtures.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRect>
#include <QScreen>
#include <QTest>

#include <memory>

namespace Korvan::Screens {
namespace {

using LibElectronicRecords::Permission;

// The regulated services, a logged-in user and a four-chamber experiment with records, for one
// picture; the tool's own services come back afterwards.
class RegulatedScene
{
public:
    RegulatedScene()
        : m_previousUser(LibElectronicRecords::userService())
        , m_previousFile(LibElectronicRecords::fileService())
        , m_previousHolder(LibElectronicRecords::userManagement())
    {
        LibElectronicRecords::publishRegulatoryServices(&m_service, &m_service, &m_holder);
        m_holder.setUser({L"jdoe", L"Jane Doe",
                          {Permission::AnalyseExperiment, Permission::ValidateExperiment, Permission::InvalidateExperiment,
                           Permission::GeneratePdfReport},
                          L"Reviewer"});
        dataSet = std::make_unique<LibLumetQt::Data::ExperimentDataSet>();
        const TestSupport::PatternChamber chamber{{{0, 40}, {1, 25}, {2, 8}}, std::nullopt, 1.0};
        dataSet->loadExperiment(TestSupport::patternRun({chamber, chamber, chamber, chamber}, {0, 2}, {},
                                                        LibElectronicRecords::RegulatoryData{}));
        const int validities[] = {1, 1, 2, 1};
        for (int i = 0; i < 4; ++i)
            dataSet->experiment().chamber(LibLumet::Index(i)).validity = validities[i];
        dataSet->addAuditTrailEntry(L"Experiment loaded: Four-plex demo in LP950 Analysis");
        dataSet->addAuditTrailEntry(L"Threshold of channel FAM changed from 1000 to 1250");
        dataSet->addAuditTrailEntry(L"Chamber C1-A3 flagged as invalid");
    }
    ~RegulatedScene()
    {
        dataSet.reset();
        LibElectronicRecords::publishRegulatoryServices(m_previousUser, m_previousFile, m_previousHolder);
    }
    RegulatedScene(const RegulatedScene&) = delete;
    RegulatedScene& operator=(const RegulatedScene&) = delete;

    std::unique_ptr<LibLumetQt::Data::ExperimentDataSet> dataSet;

private:
    LibElectronicRecords::IUserService* m_previousUser;
    LibElectronicRecords::IFileService* m_previousFile;
    LibElectronicRecords::UserManagement* m_previousHolder;
    LibLumetQt::RegulatoryDataService::FakeRegulatoryService m_service;
    LibElectronicRecords::UserManagement m_holder;
};

void settle(int milliseconds = 0)
{
    QElapsedTimer timer;
    timer.start();
    do
        QApplication::processEvents();
    while (timer.elapsed() < milliseconds);
}

QPixmap reportPanel(bool signedExperiment)
{
    RegulatedScene scene;
    if (signedExperiment)
        scene.dataSet->experiment().sign(L"Results reviewed and approved");
    Gui::ReportPanel panel(scene.dataSet.get(), nullptr);
    panel.resize(1400, 720);
    panel.show();
    settle();
    QPixmap picture = panel.grab();
    panel.hide();
    return picture;
}

// A pop-up shown over the window's area, as the user sees it.
QPixmap popUpPicture(Gui::MainWindow& window, QWidget* content, QSize size, const QString& objectName, bool centred = true,
                     int settleMilliseconds = 100)
{
    LibLumetGui::PopUpWidget popup(&window, content, size, nullptr, true, true, centred, objectName,
                                   LibLumetQt::backgroundRect());
    popup.show();
    settle(settleMilliseconds);
    QPixmap picture = popup.grab();
    popup.hide();
    return picture;
}

const RegisterShot unsignedPanel("regulated_report_panel_unsigned", [](Gui::MainWindow&) { return reportPanel(false); });
const RegisterShot signedPanel("regulated_report_panel_signed", [](Gui::MainWindow&) { return reportPanel(true); });

const RegisterShot about("regulated_about_page", [](Gui::MainWindow& window) {
    return popUpPicture(window, new LibLumetGui::HelpInfoWidget(Gui::TWInfos()), QSize(900, 850), QStringLiteral("PopUpWidget"),
                        false, 500);
});

const RegisterShot login("regulated_login_popup", [](Gui::MainWindow& window) {
    RegulatedScene scene;
    auto* form = new LibLumetGui::LoginPopup(QStringLiteral("jdoe"));
    form->findChild<QLineEdit*>(QStringLiteral("password_edit"))->setText(QStringLiteral("secret"));
    return popUpPicture(window, form, QSize(450, 300), QStringLiteral("LoginPopupWidget"));
});

const RegisterShot loginWaiting("regulated_login_popup_waiting", [](Gui::MainWindow& window) {
    RegulatedScene scene;
    auto* form = new LibLumetGui::LoginPopup(QStringLiteral("jdoe"));
    form->findChild<QLineEdit*>(QStringLiteral("password_edit"))->setText(QStringLiteral("secret"));
    form->showWaiting(true);
    return popUpPicture(window, form, QSize(450, 300), QStringLiteral("LoginPopupWidget"));
});

// What a click on the initials shows, for a user whose full name is long.
const RegisterShot user("regulated_user_popup", [](Gui::MainWindow& window) {
    const LibElectronicRecords::User shown{L"mfeatherstonehaugh", L"Maximiliane Featherstonehaugh-Montgomery", {},
                                           L"Laboratory Supervisor"};
    QWidget* content = LibLumetGui::userInformationWidget(shown);
    return popUpPicture(window, content, LibLumetGui::userInformationSize(*content), QStringLiteral("PopUpWidget"));
});

// The result table with its validity boxes, as painted after a click on the Valid box of the
// invalid chamber C1-A3: taken from what the screen shows, so that a box the click changed but
// nothing painted again would show its old tick.
const RegisterShot validity("regulated_result_table_validity", [](Gui::MainWindow&) {
    RegulatedScene scene;
    Gui::ViewResultsTableWithHeader page(scene.dataSet.get());
    page.resize(1400, 480);
    page.show();
    settle(50);
    auto* table = page.table();
    const QModelIndex valid = table->model()->index(2, 2);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, table->visualRect(valid).center());
    settle(50);
    QPixmap picture = page.screen()->grabWindow(page.winId());
    page.hide();
    return picture;
});

const RegisterShot auditTrail("regulated_audit_trail_viewer", [](Gui::MainWindow& window) {
    RegulatedScene scene;
    LibLumetQt::AuditTrailModel model(&scene.dataSet->experiment());
    QWidget host;
    host.resize(1200, 750);
    // The host's width sets the table's, as the section screen's does.
    return popUpPicture(window, new LibLumetGui::AuditTrailViewer(&model, &host), QSize(900, 560), QStringLiteral("PopUpWidget"),
                        false);
});

} // namespace
} // namespace Korvan::Screens

namespace Korvan::Screens {
namespace {

// The header of a regulated window once "Jane Doe" is logged in: her initials in the round button.
const RegisterShot header("regulated_header_login_button", [](Gui::MainWindow&) {
    // This window publishes its own area for pop-ups: the pictures after it take theirs from the
    // tool's window again, as they do without this one, whatever size this one's pages give it.
    const QRect background = LibLumetQt::backgroundRect();
    QPixmap picture;
    {
        RegulatedScene scene;
        Gui::MainWindow regulated;
        regulated.resize(1600, 1000);
        regulated.show();
        emit regulated.displayUserInitials(*LibElectronicRecords::userManagement()->currentUser());
        settle(50);
        picture = regulated.grab(QRect(0, 0, 1600, 60));
        regulated.hide();
    }
    LibLumetQt::backgroundRect() = background;
    return picture;
});

} // namespace
} // namespace Korvan::Screens
