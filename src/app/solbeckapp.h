#pragma once
// The application object: single instance, profile and data store, the main
// window. (For now it sets up the data store and shows an empty window.)

class CSolbeckApp
{
public:
    static int run(int argc, char *argv[]);
};
