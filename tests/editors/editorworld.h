// The small world the editor tests open: two towns in a group, a room with two rectangles and a
// defining name, an ungrouped area, and two teleporters.
#pragma once

inline const char* const kEditorWorld = "[AREA Town]\n"
                                        "DEFNAME=a_town\n"
                                        "CLASS=3\n"
                                        "FLAGS=04001\n"
                                        "GROUP=Towns\n"
                                        "EVENTS=e_town\n"
                                        "RESOURCES=\n"
                                        "RECT=10,10,50,50\n"
                                        "P=30,30,5\n"
                                        "[AREA Harbour]\n"
                                        "GROUP=Towns\n"
                                        "RECT=60,10,90,50\n"
                                        "[ROOM Inn]\n"
                                        "DEFNAME=r_inn\n"
                                        "RECT=100,100,110,110\n"
                                        "RECT=120,100,130,110\n"
                                        "[AREA Wilds]\n"
                                        "RECT=200,200,400,400\n"
                                        "[TELEPORTERS]\n"
                                        "20,20=300,300=Gate\n"
                                        "40,40=20,20\n"
                                        "[EOF]\n";
