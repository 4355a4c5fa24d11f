<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>Greeting</name>
    <message numerus="yes">
        <source>%n chamber(s)</source>
        <translation>
            <numerusform>%n chamber</numerusform>
            <numerusform>%n chambers</numerusform>
        </translation>
    </message>
    <message>
        <source>Hello</source>
        <translation>Hello</translation>
    </message>
</context>
</TS>
