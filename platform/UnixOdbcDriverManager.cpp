/*
 * Forwards three ODBC driver manager calls through function pointers resolved by name from a
 * library the program does not link against. Each call takes the pointer table from functions(),
 * so when the library cannot be used every call throws Failure carrying loadError() instead of
 * running.
 */
#include "platform/UnixOdbcDriverManager.h"

#include "base/Failure.h"

namespace qor {

// Each pointer is resolved by its exported C name.
UnixOdbcDriverManager::Functions::Functions(SharedLibrary& library) {
    library.resolve(allocEnv, "SQLAllocEnv");
    library.resolve(dataSources, "SQLDataSources");
    library.resolve(freeEnv, "SQLFreeEnv");
}

UnixOdbcDriverManager::UnixOdbcDriverManager(const QByteArray& libraryName)
    : library_(libraryName) {}

bool UnixOdbcDriverManager::isLoaded() const {
    return library_.functions() != nullptr;
}

QString UnixOdbcDriverManager::loadError() const {
    // The library's own error text follows the fixed prefix; once loaded, the answer is an empty
    // string.
    return isLoaded() ? QString() : QStringLiteral("The ODBC driver manager ") + library_.error();
}

const UnixOdbcDriverManager::Functions& UnixOdbcDriverManager::functions() const {
    if (const Functions* loaded = library_.functions())
        return *loaded;
    throw Failure(loadError().toStdString());
}

std::int16_t UnixOdbcDriverManager::SQLAllocEnv(EnvironmentHandle* environment) {
    return functions().allocEnv(environment);
}

std::int16_t UnixOdbcDriverManager::SQLDataSources(EnvironmentHandle environment,
                                                   std::uint16_t direction, char* name,
                                                   std::int16_t nameMax, std::int16_t* nameLength,
                                                   char* description, std::int16_t descriptionMax,
                                                   std::int16_t* descriptionLength) {
    // The resolved entry point takes unsigned char buffers; the casts pass the caller's bytes
    // through unchanged.
    return functions().dataSources(
        environment, direction, reinterpret_cast<unsigned char*>(name), nameMax, nameLength,
        reinterpret_cast<unsigned char*>(description), descriptionMax, descriptionLength);
}

std::int16_t UnixOdbcDriverManager::SQLFreeEnv(EnvironmentHandle environment) {
    return functions().freeEnv(environment);
}

} // namespace qor
