/*
 * Creates a Qt application when none exists and publishes a stub user service with the caller's
 * file service. Destruction unpublishes all three services and flushes pending deleteLater()
 * calls.
 */
#include "support/saveservices.h"

#include "libelectronicrecords/regulatoryservices.h"

#include <QEvent>

namespace Korvan::TestSupport {

namespace {

std::unique_ptr<QCoreApplication> applicationIfNone()
{
    // Static because QCoreApplication keeps argc and argv and needs them valid for its whole life.
    static int argc = 1;
    static char name[] = "korvan_tests";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance())
        return nullptr;
    return std::make_unique<QCoreApplication>(argc, argv);
}

} // namespace

SaveServices::SaveServices(bool regulated, LibElectronicRecords::IFileService* files)
    : m_application(applicationIfNone())
    , m_userService(regulated)
{
    LibElectronicRecords::publishRegulatoryServices(&m_userService, files, nullptr);
}

SaveServices::~SaveServices()
{
    // Unpublished before the members go, since m_userService is destroyed right after this body.
    LibElectronicRecords::publishRegulatoryServices(nullptr, nullptr, nullptr);
    runDeferredDeletes();
}

void SaveServices::runDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace Korvan::TestSupport
