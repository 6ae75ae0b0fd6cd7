// The program: builds the application object and runs it.
#include "app/solbeckapp.h"
#include "platform/core/memory.h"

int main(int argc, char *argv[])
{
    platform::setUpHeap();
    return CSolbeckApp::run(argc, argv);
}
