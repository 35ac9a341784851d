#include "graph/graph_keys.h"
#include "platform/console.h"

void handleGraphKey(GraphView&, int16_t&, bool& leave) {
    for (;;) {
        waitForKey();
        int key = readKey();
        switch (key) {
        case 3: case 27: case 'Q': case ' ':
            leave = true;
            return;
        case 0:
            readKey();   // an extended key redraws the graph unchanged
            return;
        default:
            break;       // any other key is ignored without a redraw
        }
    }
}
