#pragma once

#include "libzavcore/experimentcommonfile.h"

namespace Korvan::LibZavCore::IO {

// The run-archive reader that the import instantiates.
class ExperimentFile : public ExperimentCommonFile
{
public:
    explicit ExperimentFile(std::unique_ptr<IDataStorage> storage);
};

} // namespace Korvan::LibZavCore::IO
