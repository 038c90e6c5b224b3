/*
 * Starts QOR with every window type and returns runQor's exit status.
 */
#include "program/Application.h"
#include "windows/AllWindows.h"

int main(int argc, char** argv) {
    return qor::runQor(argc, argv, qor::allWindowTypes());
}
