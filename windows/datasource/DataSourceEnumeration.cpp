#include "windows/datasource/DataSourceEnumeration.h"

#include "windows/datasource/SkipOnFailure.h"

#include <algorithm>
#include <array>

namespace qor {

namespace {

using skipOnFailure::attempt;
using skipOnFailure::holds;

constexpr int bufferSize = 1024;

using NarrowBuffer = std::array<char, bufferSize>;

// A length that the driver manager reports beyond the buffer (truncation) or below zero counts
// as the whole buffer or nothing, so the current text and the blank text agree in length.
int heldBytes(std::int16_t length) {
    return std::clamp<int>(length, 0, bufferSize);
}

// The leftmost (length) bytes, cut back to the start of a character so that a multi-byte
// character is never split: a length that ends inside one drops the whole character.
QString leftmostText(const NarrowBuffer& buffer, std::int16_t length) {
    int end = heldBytes(length);
    const auto isContinuationByte = [&](int at) {
        return (static_cast<unsigned char>(buffer[at]) & 0xC0) == 0x80;
    };
    while (end > 0 && end < bufferSize && isContinuationByte(end))
        --end;
    return QString::fromUtf8(buffer.data(), end);
}

QString blankText(std::int16_t length) {
    return QString(heldBytes(length), QLatin1Char(' '));
}

std::int16_t nextPosition(std::int16_t position) {
    if (position >= 32767)
        throw Failure("Overflow");
    return static_cast<std::int16_t>(position + 1);
}

// One fetch's buffers and what the driver manager reported into them. The lengths and texts
// outlive a fetch: a fetch that writes nothing leaves the previous lengths in place.
struct FetchedSource {
    NarrowBuffer nameBuffer;
    NarrowBuffer descriptionBuffer;
    std::int16_t nameLength = 0;
    std::int16_t descriptionLength = 0;
    QString name;
    QString description;
};

// Fetches every data source and adds its name and driver description to the lists; ends when a
// fetch returns anything but success (the name of a fetch that succeeded with information is
// still added).
void addDataSources(DriverManager& driverManager, EnvironmentHandle environment, ComboList& dsnList,
                    ComboList& drivers) {
    FetchedSource fetched;
    std::int16_t returnCode = odbc::Success;
    while (holds([&] { return returnCode == odbc::Success; })) {
        attempt([&] { fetched.nameBuffer.fill(' '); });
        attempt([&] { fetched.descriptionBuffer.fill(' '); });
        // Preset as failed: a fetch that cannot run at all must end the loop, or a driver
        // manager that is not loaded would keep the loop test true forever.
        attempt([&] {
            returnCode = odbc::Error;
            returnCode = driverManager.SQLDataSources(
                environment, odbc::FetchNext, fetched.nameBuffer.data(), bufferSize,
                &fetched.nameLength, fetched.descriptionBuffer.data(), bufferSize,
                &fetched.descriptionLength);
        });
        attempt([&] { fetched.name = leftmostText(fetched.nameBuffer, fetched.nameLength); });
        attempt([&] {
            fetched.description =
                leftmostText(fetched.descriptionBuffer, fetched.descriptionLength);
        });
        // A fetch that delivers nothing leaves only spaces where the name stood.
        if (holds([&] { return fetched.name != blankText(fetched.nameLength); })) {
            attempt([&] { dsnList.AddItem(fetched.name); });
            attempt([&] { drivers.AddItem(fetched.description); });
        }
    }
}

// The sorted driver list holds one description per data source: each run of equal neighbours
// shrinks to one. A removal that fails is tried again.
void removeRepeatedDrivers(ComboList& drivers) {
    std::int16_t position = 0;
    while (holds([&] { return position < drivers.ListCount(); })) {
        if (holds([&] { return drivers.List(position) == drivers.List(nextPosition(position)); }))
            attempt([&] { drivers.RemoveItem(position); });
        else
            attempt([&] { position = nextPosition(position); });
    }
}

} // namespace

void GetDSNsAndDrivers(DriverManager& driverManager, ComboList& dsnList, ComboList& drivers) {
    attempt([&] { dsnList.AddItem(noDataSourceItem); });

    EnvironmentHandle environment = nullptr;
    bool environmentAllocated = false;
    if (holds([&] {
            environmentAllocated = driverManager.SQLAllocEnv(&environment) != odbc::Error;
            return environmentAllocated;
        }))
        addDataSources(driverManager, environment, dsnList, drivers);

    if (holds([&] { return dsnList.ListCount() > 0; }) &&
        holds([&] { return drivers.ListCount() > 1; }))
        removeRepeatedDrivers(drivers);

    attempt([&] { dsnList.setListIndex(0); });

    // The environment was only needed for the fetches; keeping it would leak one per load.
    if (environmentAllocated)
        attempt([&] { driverManager.SQLFreeEnv(environment); });
}

void cboDSNList_Click(ComboList& dsnList, ComboList& drivers, TextField& server) {
    const bool noDataSource = holds([&] { return dsnList.Text() == noDataSourceItem; });
    attempt([&] { server.setEnabled(noDataSource); });
    attempt([&] { drivers.setEnabled(noDataSource); });
}

} // namespace qor
