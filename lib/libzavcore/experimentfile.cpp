#include "libzavcore/experimentfile.h"

namespace Korvan::LibZavCore::IO {

ExperimentFile::ExperimentFile(std::unique_ptr<IDataStorage> storage)
    : ExperimentCommonFile(std::move(storage))
{
}

} // namespace Korvan::LibZavCore::IO
