// The program: builds the application object and runs it.
#include "app/solbeckapp.h"

int main(int argc, char *argv[])
{
    return CSolbeckApp::run(argc, argv);
}
