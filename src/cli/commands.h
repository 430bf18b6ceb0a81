// The commands of talmormap-tool. Each gets the command's own name as argv[0] and its arguments
// after it, and answers the process exit code: 0 done, 1 failed, 2 bad arguments.
#pragma once

int RunCheck(int argc, char** argv);
int RunDemo(int argc, char** argv);
int RunRender(int argc, char** argv);
