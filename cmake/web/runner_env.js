// The node runner sees node's environment, as the native program sees its own ($SHIFTSTACK_ASSETS among
// it); emscripten otherwise hands the program a made-up one.
Module['preRun'] = [function () { Object.assign(ENV, process.env); }];
