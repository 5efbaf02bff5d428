# An edited copy of the demo, the "old" drawing of the manual's picture of
# changes: cmake -DIN=testcircuit.sks -DOUT=old.sks -P edit_demo.cmake
file(READ ${IN} text)
string(REPLACE "\"t\",632,420,716,433,0,0,0,\"SKORVIN demo\"" "\"t\",616,420,700,433,0,0,0,\"SKORVIN demo\"" text "${text}")
string(REPLACE "\"at about 1.5 Hz.\"" "\"at about 2 Hz.\"" text "${text}")
string(REPLACE "\"t\",660,112,681,125,0,0,0,\"470\"" "\"t\",660,112,681,125,0,0,0,\"330\"" text "${text}")
file(WRITE ${OUT} "${text}")
