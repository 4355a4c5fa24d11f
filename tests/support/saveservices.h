#pragma once

#include "libelectronicrecords/ifileservice.h"
#include "support/stubuserservice.h"

#include <QCoreApplication>

#include <memory>

namespace Korvan::TestSupport {

// What a save needs around it in a test or a benchmark: an application object, since the save
// file goes with a deferred deletion that only an application delivers (one made elsewhere
// stays, otherwise this object's own goes with it), and a user service of the chosen edition
// published with the given file service while the object lives.
class SaveServices
{
public:
    SaveServices(bool regulated, LibElectronicRecords::IFileService* files);
    // Unpublishes the services and runs the deletions the saves left.
    ~SaveServices();
    SaveServices(const SaveServices&) = delete;
    SaveServices& operator=(const SaveServices&) = delete;

    // Runs the deletions that deleteLater() scheduled on this thread.
    static void runDeferredDeletes();

private:
    std::unique_ptr<QCoreApplication> m_application;
    LibElectronicRecords::Testing::StubUserService m_userService;
};

} // namespace Korvan::TestSupport
