<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>ConcentrationIntervalComputer</name>
    <message>
        <source>C stock (cp/uL - log)</source>
        <translation>C stock (cp/uL - log)</translation>
    </message>
    <message>
        <source>C stock (cp/uL - linear)</source>
        <translation>C stock (cp/uL - linear)</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui</name>
    <message>
        <source>Protocol name</source>
        <translation>Protocol name</translation>
    </message>
    <message>
        <source>Altitude profile</source>
        <translation>Altitude profile</translation>
    </message>
    <message>
        <source>Thermocycling program</source>
        <translation>Thermocycling program</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::AnalyseDataPlotsWidget</name>
    <message>
        <source>New Population</source>
        <translation>New Population</translation>
    </message>
    <message>
        <source>3D dot plot</source>
        <translation>3D dot plot</translation>
    </message>
    <message>
        <source>Histogram</source>
        <translation>Histogram</translation>
    </message>
    <message>
        <source>1D dot plot</source>
        <translation>1D dot plot</translation>
    </message>
    <message>
        <source>2D dot plot</source>
        <translation>2D dot plot</translation>
    </message>
    <message>
        <source>Population Editor</source>
        <translation>Population Editor</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::CentralScreen</name>
    <message>
        <source>QUALITY CONTROL</source>
        <translation>QUALITY CONTROL</translation>
    </message>
    <message>
        <source>QC
Output</source>
        <translation>QC
Output</translation>
    </message>
    <message>
        <source>SETUP</source>
        <translation>SETUP</translation>
    </message>
    <message>
        <source>Edit
Experiment</source>
        <translation>Edit
Experiment</translation>
    </message>
    <message>
        <source>Compensate
Spillover</source>
        <translation>Compensate
Spillover</translation>
    </message>
    <message>
        <source>ANALYZE DATA</source>
        <translation>ANALYZE DATA</translation>
    </message>
    <message>
        <source>Plots And
Populations</source>
        <translation>Plots And
Populations</translation>
    </message>
    <message>
        <source>Explore
Vessims</source>
        <translation>Explore
Vessims</translation>
    </message>
    <message>
        <source>VIEW RESULTS</source>
        <translation>VIEW RESULTS</translation>
    </message>
    <message>
        <source>Result
Table</source>
        <translation>Result
Table</translation>
    </message>
    <message>
        <source>Advanced
Graphs</source>
        <translation>Advanced
Graphs</translation>
    </message>
    <message>
        <source>POST PROCESSING</source>
        <translation>POST PROCESSING</translation>
    </message>
    <message>
        <source>Setup</source>
        <translation>Setup</translation>
    </message>
    <message>
        <source>Results</source>
        <translation>Results</translation>
    </message>
    <message>
        <source>EXPORT</source>
        <translation>EXPORT</translation>
    </message>
    <message>
        <source>Unable to export the plots</source>
        <translation>Unable to export the plots</translation>
    </message>
    <message>
        <source>The current experiment is modified.
Do you want to save it before opening another one?</source>
        <translation>The current experiment is modified.
Do you want to save it before opening another one?</translation>
    </message>
    <message>
        <source>Select an experiment to load</source>
        <translation>Select an experiment to load</translation>
    </message>
    <message>
        <source>Unable to load experiment</source>
        <translation>Unable to load experiment</translation>
    </message>
    <message>
        <source>Select an experiment to add</source>
        <translation>Select an experiment to add</translation>
    </message>
    <message>
        <source>Unable to add experiment</source>
        <translation>Unable to add experiment</translation>
    </message>
    <message>
        <source>Unable to save experiment</source>
        <translation>Unable to save experiment</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Save As</translation>
    </message>
    <message>
        <source>Do you want to compute new thresholds?</source>
        <translation>Do you want to compute new thresholds?</translation>
    </message>
    <message>
        <source>Unable to apply compensation</source>
        <translation>Unable to apply compensation</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::ChamberDisplay</name>
    <message>
        <source>Dotplot Color mode</source>
        <translation>Dotplot Color mode</translation>
    </message>
    <message>
        <source>Population opacity</source>
        <translation>Population opacity</translation>
    </message>
    <message>
        <source>Channel Selection</source>
        <translation>Channel Selection</translation>
    </message>
    <message>
        <source>Droplet Exclusion</source>
        <translation>Droplet Exclusion</translation>
    </message>
    <message>
        <source>Use right mouse button click to select a droplet to eliminate.</source>
        <translation>Use right mouse button click to select a droplet to eliminate.</translation>
    </message>
    <message>
        <source>Exclude</source>
        <translation>Exclude</translation>
    </message>
    <message>
        <source>Eliminate a detected droplet that has been selected with right mouse button click</source>
        <translation>Eliminate a detected droplet that has been selected with right mouse button click</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Cancel modification and displays the currenlt.</source>
        <translation>Cancel modification and displays the currenlt.</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>Restore all eliminated droplets to their initial state</source>
        <translation>Restore all eliminated droplets to their initial state</translation>
    </message>
    <message>
        <source>Exclude displayed population</source>
        <translation>Exclude displayed population</translation>
    </message>
    <message>
        <source>Turns the displayed population into exclusions</source>
        <translation>Turns the displayed population into exclusions</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::CompensationChamberSelection</name>
    <message>
        <source>Select the chambers involved in compensation calibration :</source>
        <translation>Select the chambers involved in compensation calibration :</translation>
    </message>
    <message>
        <source>Validate chambers</source>
        <translation>Validate chambers</translation>
    </message>
    <message>
        <source>Types</source>
        <translation>Types</translation>
    </message>
    <message>
        <source>The same chamber should not be selected for 2 different controls.</source>
        <translation>The same chamber should not be selected for 2 different controls.</translation>
    </message>
    <message>
        <source>Please select at least one chamber per PTC.</source>
        <translation>Please select at least one chamber per PTC.</translation>
    </message>
    <message>
        <source>You&apos;re about to perform a duplex compensation, do you want to continue?</source>
        <translation>You&apos;re about to perform a duplex compensation, do you want to continue?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::CompensationThresholdSelectionWidget</name>
    <message>
        <source>Compute compensation</source>
        <translation>Compute compensation</translation>
    </message>
    <message>
        <source>Threshold:</source>
        <translation>Threshold:</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::CompensationWidget2d</name>
    <message>
        <source>Plots Navigation</source>
        <translation>Plots Navigation</translation>
    </message>
    <message>
        <source>Spillover Compensation</source>
        <translation>Spillover Compensation</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>Load</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Compute</source>
        <translation>Compute</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Edited matrix: %1</source>
        <translation>Edited matrix: %1</translation>
    </message>
    <message>
        <source>Current compensation matrix: %1</source>
        <translation>Current compensation matrix: %1</translation>
    </message>
    <message>
        <source>NTC</source>
        <translation>NTC</translation>
    </message>
    <message>
        <source>Select a compensation matrix to load</source>
        <translation>Select a compensation matrix to load</translation>
    </message>
    <message>
        <source>Unable to load compensation matrix</source>
        <translation>Unable to load compensation matrix</translation>
    </message>
    <message>
        <source>Impossible to compute compensation when a matrix is already applied</source>
        <translation>Impossible to compute compensation when a matrix is already applied</translation>
    </message>
    <message>
        <source>Unable to compute compensation</source>
        <translation>Unable to compute compensation</translation>
    </message>
    <message>
        <source>Select a file to save the compensation</source>
        <translation>Select a file to save the compensation</translation>
    </message>
    <message>
        <source>Unable to save compensation matrix: %1</source>
        <translation>Unable to save compensation matrix: %1</translation>
    </message>
    <message>
        <source>Singular matrix entered</source>
        <translation>Singular matrix entered</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::Dotplot1dWidget</name>
    <message>
        <source>An image has failed to be saved into the Temp directory. Possible wrong file name format.
Current file name: &apos;%1&apos;</source>
        <translation>An image has failed to be saved into the Temp directory. Possible wrong file name format.
Current file name: &apos;%1&apos;</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::Dotplot2dWidget</name>
    <message>
        <source>An error has occured during 2D dot plot export. </source>
        <translation>An error has occured during 2D dot plot export. </translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::Dotplot3dWidget</name>
    <message>
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Lines Width</source>
        <translation>Lines Width</translation>
    </message>
    <message>
        <source>Points Size</source>
        <translation>Points Size</translation>
    </message>
    <message>
        <source>X Channel Source</source>
        <translation>X Channel Source</translation>
    </message>
    <message>
        <source>Xmin</source>
        <translation>Xmin</translation>
    </message>
    <message>
        <source>Xmax</source>
        <translation>Xmax</translation>
    </message>
    <message>
        <source>Y Channel Source</source>
        <translation>Y Channel Source</translation>
    </message>
    <message>
        <source>Ymin</source>
        <translation>Ymin</translation>
    </message>
    <message>
        <source>Ymax</source>
        <translation>Ymax</translation>
    </message>
    <message>
        <source>Z Channel Source</source>
        <translation>Z Channel Source</translation>
    </message>
    <message>
        <source>Zmin</source>
        <translation>Zmin</translation>
    </message>
    <message>
        <source>Zmax</source>
        <translation>Zmax</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::EditDataWidget</name>
    <message>
        <source>This chamber will be removed from this experiment. Do you confirm?</source>
        <translation>This chamber will be removed from this experiment. Do you confirm?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
    <message>
        <source>These %1 chambers will be removed from this experiment. Do you confirm?</source>
        <translation>These %1 chambers will be removed from this experiment. Do you confirm?</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::ExperimentMvc::EditionView</name>
    <message>
        <source>Move Up</source>
        <translation>Move Up</translation>
    </message>
    <message>
        <source>Pool</source>
        <translation>Pool</translation>
    </message>
    <message>
        <source>Add Chamber(s)</source>
        <translation>Add Chamber(s)</translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation>Move Down</translation>
    </message>
    <message>
        <source>Unpool</source>
        <translation>Unpool</translation>
    </message>
    <message>
        <source>Remove Chamber(s)</source>
        <translation>Remove Chamber(s)</translation>
    </message>
    <message>
        <source>Some chambers selected for pooling share different settings (dilution,comment,type...). If you proceed they will all be set to the context of the first selected chamber.</source>
        <translation>Some chambers selected for pooling share different settings (dilution,comment,type...). If you proceed they will all be set to the context of the first selected chamber.</translation>
    </message>
    <message>
        <source>Proceed</source>
        <translation>Proceed</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::ExperimentMvc::PostProcResultsTable</name>
    <message>
        <source>Display/hide additionnal columns.</source>
        <translation>Display/hide additionnal columns.</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::ExperimentMvc::ViewResultsTable</name>
    <message>
        <source>Display/hide additionnal columns.</source>
        <translation>Display/hide additionnal columns.</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::ExperimentalDetailsEditionWidget</name>
    <message>
        <source>Assay structure</source>
        <translation>Assay structure</translation>
    </message>
    <message>
        <source>FluorophoreID</source>
        <translation>FluorophoreID</translation>
    </message>
    <message>
        <source>Target ID</source>
        <translation>Target ID</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::ExploreChamberDisplay</name>
    <message>
        <source>Select a population or a zone in the dotplot
to reveal the droplets.</source>
        <translation>Select a population or a zone in the dotplot
to reveal the droplets.</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::ExportTabs</name>
    <message>
        <source>Export</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Premium Report</source>
        <translation>Premium Report</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::ExportWidget</name>
    <message>
        <source>Please select the file type you wish to export to: </source>
        <translation>Please select the file type you wish to export to: </translation>
    </message>
    <message>
        <source>.csv</source>
        <translation>.csv</translation>
    </message>
    <message>
        <source>.xlsx</source>
        <translation>.xlsx</translation>
    </message>
    <message>
        <source>Please select the elements you wish to export: </source>
        <translation>Please select the elements you wish to export: </translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Browse</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>For Research Use Only: Not for use in diagnostic procedures.</source>
        <translation>For Research Use Only: Not for use in diagnostic procedures.</translation>
    </message>
    <message>
        <source>Experiment Context Data</source>
        <translation>Experiment Context Data</translation>
    </message>
    <message>
        <source>Chamber Context Data</source>
        <translation>Chamber Context Data</translation>
    </message>
    <message>
        <source>Result Data</source>
        <translation>Result Data</translation>
    </message>
    <message>
        <source>Signature</source>
        <translation>Signature</translation>
    </message>
    <message>
        <source>Zoning And Population Data</source>
        <translation>Zoning And Population Data</translation>
    </message>
    <message>
        <source>Spillover compensation file</source>
        <translation>Spillover compensation file</translation>
    </message>
    <message>
        <source>QC indicators</source>
        <translation>QC indicators</translation>
    </message>
    <message>
        <source>Droplet-Level Data</source>
        <translation>Droplet-Level Data</translation>
    </message>
    <message>
        <source>Images</source>
        <translation>Images</translation>
    </message>
    <message>
        <source>Plots</source>
        <translation>Plots</translation>
    </message>
    <message>
        <source>Plot Settings File (.lmp)</source>
        <translation>Plot Settings File (.lmp)</translation>
    </message>
    <message>
        <source>Populations Analysis Result (.lma)</source>
        <translation>Populations Analysis Result (.lma)</translation>
    </message>
    <message>
        <source>Chamber choice</source>
        <translation>Chamber choice</translation>
    </message>
    <message>
        <source>Select a directory to export to.</source>
        <translation>Select a directory to export to.</translation>
    </message>
    <message>
        <source>Please enter a valid filename</source>
        <translation>Please enter a valid filename</translation>
    </message>
    <message>
        <source>Selected directory does not exist</source>
        <translation>Selected directory does not exist</translation>
    </message>
    <message>
        <source>An export with the same filename already exist, proceed anyway ?</source>
        <translation>An export with the same filename already exist, proceed anyway ?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
    <message>
        <source>An electronic signature is required for the export.</source>
        <translation>An electronic signature is required for the export.</translation>
    </message>
    <message>
        <source>No compensation applied. Do you wish to continue?</source>
        <translation>No compensation applied. Do you wish to continue?</translation>
    </message>
    <message>
        <source>The experiment has no name to export under.</source>
        <translation>The experiment has no name to export under.</translation>
    </message>
    <message>
        <source>Unable to create directory %1</source>
        <translation>Unable to create directory %1</translation>
    </message>
    <message>
        <source>Plots</source>
        <comment>directory name where dot plots are exported</comment>
        <translation>Plots</translation>
    </message>
    <message>
        <source>Unable to export data: 
</source>
        <translation>Unable to export data: 
</translation>
    </message>
    <message>
        <source>Export done.</source>
        <translation>Export done.</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Unknown error</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::HistogramPlotsWidget</name>
    <message>
        <source>An image has failed to be saved into the Temp directory. Possible wrong file name format.
Current file name: &apos;%1&apos;</source>
        <translation>An image has failed to be saved into the Temp directory. Possible wrong file name format.
Current file name: &apos;%1&apos;</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::HomePage</name>
    <message>
        <source>Welcome to</source>
        <translation>Welcome to</translation>
    </message>
    <message>
        <source>OPEN</source>
        <translation>OPEN</translation>
    </message>
    <message>
        <source>Recent files:</source>
        <translation>Recent files:</translation>
    </message>
    <message>
        <source>User Manual</source>
        <translation>User Manual</translation>
    </message>
    <message>
        <source>EXPERIMENTS</source>
        <translation>EXPERIMENTS</translation>
    </message>
    <message>
        <source>GETTING STARTED</source>
        <translation>GETTING STARTED</translation>
    </message>
    <message>
        <source>This file has been renamed, moved or deleted.</source>
        <translation>This file has been renamed, moved or deleted.</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::IoMenuProcessor</name>
    <message>
        <source>Unknown error</source>
        <translation>Unknown error</translation>
    </message>
    <message>
        <source>Unable to load lma file : </source>
        <translation>Unable to load lma file : </translation>
    </message>
    <message>
        <source>Load .lma file</source>
        <translation>Load .lma file</translation>
    </message>
    <message>
        <source>Lumet Analysis file (*.lma)</source>
        <translation>Lumet Analysis file (*.lma)</translation>
    </message>
    <message>
        <source>Invalid .lma file</source>
        <translation>Invalid .lma file</translation>
    </message>
    <message>
        <source>Save .lma file</source>
        <translation>Save .lma file</translation>
    </message>
    <message>
        <source>Unable to save lma file : </source>
        <translation>Unable to save lma file : </translation>
    </message>
    <message>
        <source>Unable to load lmm file : </source>
        <translation>Unable to load lmm file : </translation>
    </message>
    <message>
        <source>Load .lmm file</source>
        <translation>Load .lmm file</translation>
    </message>
    <message>
        <source>Lumet Compensation file (*.lmm)</source>
        <translation>Lumet Compensation file (*.lmm)</translation>
    </message>
    <message>
        <source>Save .lmm file</source>
        <translation>Save .lmm file</translation>
    </message>
    <message>
        <source>Unable to save lmm file : </source>
        <translation>Unable to save lmm file : </translation>
    </message>
    <message>
        <source>Unable to load lmp file : </source>
        <translation>Unable to load lmp file : </translation>
    </message>
    <message>
        <source>Load .lmp file</source>
        <translation>Load .lmp file</translation>
    </message>
    <message>
        <source>Lumet Plot Settings file (*.lmp)</source>
        <translation>Lumet Plot Settings file (*.lmp)</translation>
    </message>
    <message>
        <source>Invalid .lmp file</source>
        <translation>Invalid .lmp file</translation>
    </message>
    <message>
        <source>Save .lmp file</source>
        <translation>Save .lmp file</translation>
    </message>
    <message>
        <source>Unable to save lmp file : </source>
        <translation>Unable to save lmp file : </translation>
    </message>
    <message>
        <source>Save .lmx template file</source>
        <translation>Save .lmx template file</translation>
    </message>
    <message>
        <source>Lumet Template file (*.lmx)</source>
        <translation>Lumet Template file (*.lmx)</translation>
    </message>
    <message>
        <source>Unable to save lmx template file : </source>
        <translation>Unable to save lmx template file : </translation>
    </message>
    <message>
        <source>Unable to save pdf report file. Reported error: %1</source>
        <translation>Unable to save pdf report file. Reported error: %1</translation>
    </message>
    <message>
        <source>Save .pdf file</source>
        <translation>Save .pdf file</translation>
    </message>
    <message>
        <source>Pdf files (*.pdf)</source>
        <translation>Pdf files (*.pdf)</translation>
    </message>
    <message>
        <source>The PDF report has been successfully generated.</source>
        <translation>The PDF report has been successfully generated.</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::LanguagePopup</name>
    <message>
        <source>Language selection</source>
        <translation>Language selection</translation>
    </message>
    <message>
        <source>Please restart the application to apply changes</source>
        <translation>Please restart the application to apply changes</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::LinearLogWidget</name>
    <message>
        <source>Select log or linear scale for your graph axis</source>
        <translation>Select log or linear scale for your graph axis</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Population</source>
        <translation>Population</translation>
    </message>
    <message>
        <source>Linear Scale</source>
        <translation>Linear Scale</translation>
    </message>
    <message>
        <source>Log Scale</source>
        <translation>Log Scale</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::MainWindow</name>
    <message>
        <source>Unable to load file extension with the application</source>
        <translation>Unable to load file extension with the application</translation>
    </message>
    <message>
        <source>The current experiment is modified.
Do you want to save it before exiting?</source>
        <translation>The current experiment is modified.
Do you want to save it before exiting?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Do you wish to open this experiment : %1, or add its chamber to the current experiment ?)</source>
        <translation>Do you wish to open this experiment : %1, or add its chamber to the current experiment ?)</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>The current experiment is modified.
Do you want to save it before opening another one?</source>
        <translation>The current experiment is modified.
Do you want to save it before opening another one?</translation>
    </message>
    <message>
        <source>Confirm that the application shall be closed without saving. All modifications not saved will be lost</source>
        <translation>Confirm that the application shall be closed without saving. All modifications not saved will be lost</translation>
    </message>
    <message>
        <source>You are not allowed to add chambers to this experiment.</source>
        <translation>You are not allowed to add chambers to this experiment.</translation>
    </message>
    <message>
        <source>You are not allowed to load a compensation into this experiment.</source>
        <translation>You are not allowed to load a compensation into this experiment.</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::MenuLabel</name>
    <message>
        <source>I/O</source>
        <translation>I/O</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Save as</source>
        <translation>Save as</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Home</translation>
    </message>
    <message>
        <source>About</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Compensation (.lmm)</source>
        <translation>Compensation (.lmm)</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>Load</translation>
    </message>
    <message>
        <source>Plots Config (.lmp)</source>
        <translation>Plots Config (.lmp)</translation>
    </message>
    <message>
        <source>Analysis Config (.lma)</source>
        <translation>Analysis Config (.lma)</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::PendingPlotPage</name>
    <message>
        <source>No chamber selected</source>
        <translation>No chamber selected</translation>
    </message>
    <message numerus="yes">
        <source>%n chamber(s) selected</source>
        <translation>
            <numerusform>%n chamber selected</numerusform>
            <numerusform>%n chambers selected</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::PlotPages</name>
    <message>
        <source>Unable to create the export folder &apos;%1&apos;.</source>
        <translation>Unable to create the export folder &apos;%1&apos;.</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::PolygonsWidget</name>
    <message>
        <source>Polygon Zoning</source>
        <translation>Polygon Zoning</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Auto Population Creation</source>
        <translation>Auto Population Creation</translation>
    </message>
    <message>
        <source>Populations</source>
        <translation>Populations</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::PopulationImages</name>
    <message>
        <source>Unable to create directory %1</source>
        <translation>Unable to create directory %1</translation>
    </message>
    <message>
        <source>Unable to write the plot %1</source>
        <translation>Unable to write the plot %1</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::Populations::PopulationAttributesPopup</name>
    <message>
        <source>Population Attributes</source>
        <translation>Population Attributes</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>This population name already exists.</source>
        <translation>This population name already exists.</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::Populations::PopulationEditor</name>
    <message>
        <source>Populations</source>
        <translation>Populations</translation>
    </message>
    <message>
        <source>Add Population</source>
        <translation>Add Population</translation>
    </message>
    <message>
        <source>Remove Population</source>
        <translation>Remove Population</translation>
    </message>
    <message>
        <source>EDIT</source>
        <translation>EDIT</translation>
    </message>
    <message>
        <source>APPLY</source>
        <translation>APPLY</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>CANCEL</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>What is that?</source>
        <translation>What is that?</translation>
    </message>
    <message>
        <source>Edit Negatives</source>
        <translation>Edit Negatives</translation>
    </message>
    <message>
        <source>Restore Default</source>
        <translation>Restore Default</translation>
    </message>
    <message>
        <source>By default, negative droplets are those not belonging to the positive population. Otherwise, a specific combination of zones can be selected to define the negative droplets.</source>
        <translation>By default, negative droplets are those not belonging to the positive population. Otherwise, a specific combination of zones can be selected to define the negative droplets.</translation>
    </message>
    <message>
        <source>Need to define specific negative droplets?</source>
        <translation>Need to define specific negative droplets?</translation>
    </message>
    <message>
        <source>New Population</source>
        <translation>New Population</translation>
    </message>
    <message>
        <source>Are you sure not to define any negative droplet ?</source>
        <translation>Are you sure not to define any negative droplet ?</translation>
    </message>
    <message>
        <source>Are you sure you want to remove this population?</source>
        <translation>Are you sure you want to remove this population?</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::Populations::ZoneSelector</name>
    <message>
        <source>Zones</source>
        <translation>Zones</translation>
    </message>
    <message>
        <source>Triplex Rosace</source>
        <translation>Triplex Rosace</translation>
    </message>
    <message>
        <source>2D Dotplot</source>
        <translation>2D Dotplot</translation>
    </message>
    <message>
        <source>3D Dotplot</source>
        <translation>3D Dotplot</translation>
    </message>
    <message>
        <source>Positivity Combination</source>
        <translation>Positivity Combination</translation>
    </message>
    <message>
        <source>Zones List :</source>
        <translation>Zones List :</translation>
    </message>
    <message>
        <source>This Rosace mode is available only for 3-color Red-Blue-Green experiments and for &apos;Lines&apos; thresholding mode.
Provides an easy selection of the positives and negatives zones.</source>
        <translation>This Rosace mode is available only for 3-color Red-Blue-Green experiments and for &apos;Lines&apos; thresholding mode.
Provides an easy selection of the positives and negatives zones.</translation>
    </message>
    <message>
        <source>This viewer mode is available only for for experiments using &apos;Lines&apos; thresholding mode.
Provides an easy selection of the positives and negatives zones per channel.</source>
        <translation>This viewer mode is available only for for experiments using &apos;Lines&apos; thresholding mode.
Provides an easy selection of the positives and negatives zones per channel.</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::Populations::ZonesPosititySelector</name>
    <message>
        <source>Channel</source>
        <translation>Channel</translation>
    </message>
    <message>
        <source>Positive</source>
        <translation>Positive</translation>
    </message>
    <message>
        <source>Negative</source>
        <translation>Negative</translation>
    </message>
    <message>
        <source>Undefined</source>
        <translation>Undefined</translation>
    </message>
    <message>
        <source>Warning: you selected some multiple zones
that can not be rendered with this simple positive/negative display.</source>
        <translation>Warning: you selected some multiple zones
that can not be rendered with this simple positive/negative display.</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::PostProcLinkageAnalysisEdition</name>
    <message>
        <source>Please select the channels used for the linkage analysis assay.</source>
        <translation>Please select the channels used for the linkage analysis assay.</translation>
    </message>
    <message>
        <source>Advice: ordering the channels according to their positon on the intact gene fragment will improve the result readabillty</source>
        <translation>Advice: ordering the channels according to their positon on the intact gene fragment will improve the result readabillty</translation>
    </message>
    <message>
        <source>None</source>
        <translation>None</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::PostProcSetup</name>
    <message>
        <source>APPLY</source>
        <translation>APPLY</translation>
    </message>
    <message>
        <source>RESET</source>
        <translation>RESET</translation>
    </message>
    <message>
        <source>No population detected in the experiment, it is not possible to apply any change</source>
        <translation>No population detected in the experiment, it is not possible to apply any change</translation>
    </message>
    <message>
        <source>The post processing could not be applied</source>
        <translation>The post processing could not be applied</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::PostProcSetupSettings</name>
    <message>
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Add population to processing</source>
        <translation>Add population to processing</translation>
    </message>
    <message>
        <source>Use same reference for all targets</source>
        <translation>Use same reference for all targets</translation>
    </message>
    <message>
        <source>Select a custom reference per target</source>
        <translation>Select a custom reference per target</translation>
    </message>
    <message>
        <source>Remove selection</source>
        <translation>Remove selection</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::PostProcSetupTypes</name>
    <message>
        <source>Post-Processing Type</source>
        <translation>Post-Processing Type</translation>
    </message>
    <message>
        <source>None</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Copy Number Variation (CNV)</source>
        <translation>Copy Number Variation (CNV)</translation>
    </message>
    <message>
        <source>Mutant Allelic Fraction (MAF)</source>
        <translation>Mutant Allelic Fraction (MAF)</translation>
    </message>
    <message>
        <source>Gene Expression (GEX)</source>
        <translation>Gene Expression (GEX)</translation>
    </message>
    <message>
        <source>Linkage Analysis</source>
        <translation>Linkage Analysis</translation>
    </message>
    <message>
        <source>Post-Processing mode set to None</source>
        <translation>Post-Processing mode set to None</translation>
    </message>
    <message>
        <source>Post-Processing mode set to CNV</source>
        <translation>Post-Processing mode set to CNV</translation>
    </message>
    <message>
        <source>Post-Processing mode set to MAF</source>
        <translation>Post-Processing mode set to MAF</translation>
    </message>
    <message>
        <source>Post-Processing mode set to GEX</source>
        <translation>Post-Processing mode set to GEX</translation>
    </message>
    <message>
        <source>Impossible to perform a linkage analysis when using polygons, please review the zoning parameters.</source>
        <translation>Impossible to perform a linkage analysis when using polygons, please review the zoning parameters.</translation>
    </message>
    <message>
        <source>Post-Processing mode set to Linkage Analysis</source>
        <translation>Post-Processing mode set to Linkage Analysis</translation>
    </message>
    <message>
        <source>No post processing defined.
Only the Result Table with absolute quantification results is available.</source>
        <translation>No post processing defined.
Only the Result Table with absolute quantification results is available.</translation>
    </message>
    <message>
        <source>The Copy Number Variation (CNV)  is the ratio of the targeted gene (Ctarget) versus
the reference gene (Cref)times the copy number of the reference species in the genome (CNref).</source>
        <translation>The Copy Number Variation (CNV)  is the ratio of the targeted gene (Ctarget) versus
the reference gene (Cref)times the copy number of the reference species in the genome (CNref).</translation>
    </message>
    <message>
        <source>The Mutant Allele Frequency (MAF) is the ratio of the mutant gene concentration (Ctarget)
versus the total concentration of both  the mutant and the wild type (Cref).</source>
        <translation>The Mutant Allele Frequency (MAF) is the ratio of the mutant gene concentration (Ctarget)
versus the total concentration of both  the mutant and the wild type (Cref).</translation>
    </message>
    <message>
        <source>Gene EXpression (GEX) is the normalization of the target concentration (Ctarget) versus the concentration 
of the reference gene (Cref) or the geometric mean of several reference genes.</source>
        <translation>Gene EXpression (GEX) is the normalization of the target concentration (Ctarget) versus the concentration 
of the reference gene (Cref) or the geometric mean of several reference genes.</translation>
    </message>
    <message>
        <source>Linkage data Analysis allows to determine the relative abundance of an intact
fragment of interest versus the relative abundance of fragmented populations.
Linkage Analysis Calculation in the Post Processing feature is done using Dilution Factor = 1</source>
        <translation>Linkage data Analysis allows to determine the relative abundance of an intact
fragment of interest versus the relative abundance of fragmented populations.
Linkage Analysis Calculation in the Post Processing feature is done using Dilution Factor = 1</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::PostProcessingEditionDelegates::ReferenceListDelegate</name>
    <message>
        <source>None</source>
        <translation>None</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::QCChamberWidget</name>
    <message>
        <source>Channel Selection</source>
        <translation>Channel Selection</translation>
    </message>
    <message>
        <source>Exclude</source>
        <translation>Exclude</translation>
    </message>
    <message>
        <source>Eliminate a detected droplet that has been selected with right mouse button click</source>
        <translation>Eliminate a detected droplet that has been selected with right mouse button click</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Cancel modification and displays the currenlt.</source>
        <translation>Cancel modification and displays the currenlt.</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>Restore all eliminated droplets to their initial state</source>
        <translation>Restore all eliminated droplets to their initial state</translation>
    </message>
    <message>
        <source>Droplet Exclusion</source>
        <translation>Droplet Exclusion</translation>
    </message>
    <message>
        <source>Use right mouse button click to select a droplet to eliminate.</source>
        <translation>Use right mouse button click to select a droplet to eliminate.</translation>
    </message>
    <message>
        <source>Show All</source>
        <translation>Show All</translation>
    </message>
    <message>
        <source>Artifact</source>
        <translation>Artifact</translation>
    </message>
    <message>
        <source>Negative Droplet</source>
        <translation>Negative Droplet</translation>
    </message>
    <message>
        <source>Positive Droplet</source>
        <translation>Positive Droplet</translation>
    </message>
    <message>
        <source>Legend</source>
        <translation>Legend</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::QualityFlagsWidget</name>
    <message>
        <source>Nb Analyzable Droplets</source>
        <translation>Nb Analyzable Droplets</translation>
    </message>
    <message>
        <source>Nb Saturated Objects</source>
        <translation>Nb Saturated Objects</translation>
    </message>
    <message>
        <source>Separability</source>
        <translation>Separability</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::ReportPanel</name>
    <message>
        <source>Electronic Signature</source>
        <translation>Electronic Signature</translation>
    </message>
    <message>
        <source>Premium Reporting</source>
        <translation>Premium Reporting</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>Display</translation>
    </message>
    <message>
        <source>Generate Report</source>
        <translation>Generate Report</translation>
    </message>
    <message>
        <source>Include audit trail information</source>
        <translation>Include audit trail information</translation>
    </message>
    <message>
        <source>Include individual chamber report</source>
        <translation>Include individual chamber report</translation>
    </message>
    <message>
        <source>Audit Trail</source>
        <translation>Audit Trail</translation>
    </message>
    <message>
        <source>PDF Report</source>
        <translation>PDF Report</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::ScanningParametersWidget</name>
    <message>
        <source>Instrument type: </source>
        <translation>Instrument type: </translation>
    </message>
    <message>
        <source>Mix Name: </source>
        <translation>Mix Name: </translation>
    </message>
    <message>
        <source>Chip Type: </source>
        <translation>Chip Type: </translation>
    </message>
    <message>
        <source>View Protocols</source>
        <translation>View Protocols</translation>
    </message>
    <message>
        <source>Protocol</source>
        <translation>Protocol</translation>
    </message>
    <message>
        <source>Display all the protocols in the experiment</source>
        <translation>Display all the protocols in the experiment</translation>
    </message>
    <message>
        <source>Exposure times:</source>
        <translation>Exposure times:</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::SignatureAdaptor</name>
    <message>
        <source>n.a.</source>
        <translation>n.a.</translation>
    </message>
    <message>
        <source>Error: Unable to sign</source>
        <translation>Error: Unable to sign</translation>
    </message>
    <message>
        <source>Error: Unable to unsign.</source>
        <translation>Error: Unable to unsign.</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::SignaturePage</name>
    <message>
        <source>Electronic Signature Status:</source>
        <translation>Electronic Signature Status:</translation>
    </message>
    <message>
        <source>User: </source>
        <translation>User: </translation>
    </message>
    <message>
        <source>Meaning: n.a.</source>
        <translation>Meaning: n.a.</translation>
    </message>
    <message>
        <source>Date: </source>
        <translation>Date: </translation>
    </message>
    <message>
        <source>Sample Validity:</source>
        <translation>Sample Validity:</translation>
    </message>
    <message>
        <source>    Perform Electronic Signature    </source>
        <translation>    Perform Electronic Signature    </translation>
    </message>
    <message>
        <source>Meaning of signature:</source>
        <translation>Meaning of signature:</translation>
    </message>
    <message>
        <source>Sign</source>
        <translation>Sign</translation>
    </message>
    <message>
        <source>With the electronic signature the user acknowledges full accountability and responsibility for all actions initiated to generate the reported Quorin results.</source>
        <translation>With the electronic signature the user acknowledges full accountability and responsibility for all actions initiated to generate the reported Quorin results.</translation>
    </message>
    <message>
        <source>Meaning: </source>
        <translation>Meaning: </translation>
    </message>
    <message>
        <source> sample(s) in the experiment: </source>
        <translation> sample(s) in the experiment: </translation>
    </message>
    <message>
        <source> sample(s) flagged as valid</source>
        <translation> sample(s) flagged as valid</translation>
    </message>
    <message>
        <source> sample(s) flagged as invalid</source>
        <translation> sample(s) flagged as invalid</translation>
    </message>
    <message>
        <source> sample(s) not flagged</source>
        <translation> sample(s) not flagged</translation>
    </message>
    <message>
        <source>Permission Denied.</source>
        <translation>Permission Denied.</translation>
    </message>
    <message>
        <source>No sample present in this experiment.</source>
        <translation>No sample present in this experiment.</translation>
    </message>
    <message>
        <source>All sample(s) must be flagged.</source>
        <translation>All sample(s) must be flagged.</translation>
    </message>
    <message>
        <source>An electronic signature has been recorded</source>
        <translation>An electronic signature has been recorded</translation>
    </message>
    <message>
        <source>Unsign</source>
        <translation>Unsign</translation>
    </message>
    <message>
        <source>No electronic signature has been recorded</source>
        <translation>No electronic signature has been recorded</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::SimpleRosaceWidget</name>
    <message>
        <source>Help for SimpleRosaceWidget</source>
        <translation>Help for SimpleRosaceWidget</translation>
    </message>
    <message>
        <source>Dotplot Legend:
	Blue: droplet positive only in the blue channel
	Red: droplet positive only in the red channel
	Green: droplet positive only in the green channel
	Cyan: droplet positive in both blue and green channels
	Purple: droplet positive in both blue and red channels
	Yellow: droplet positive in both red and green channels
	Light grey: droplet positive in the three channels
	Dark grey: droplet negative in the three channels.</source>
        <translation>Dotplot Legend:
	Blue: droplet positive only in the blue channel
	Red: droplet positive only in the red channel
	Green: droplet positive only in the green channel
	Cyan: droplet positive in both blue and green channels
	Purple: droplet positive in both blue and red channels
	Yellow: droplet positive in both red and green channels
	Light grey: droplet positive in the three channels
	Dark grey: droplet negative in the three channels.</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::ThresholdsWidget</name>
    <message>
        <source>Fluorescence Thresholding</source>
        <translation>Fluorescence Thresholding</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Color Mode</source>
        <translation>Color Mode</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::ViewResultsGraphs</name>
    <message>
        <source>Concentrations Graphs</source>
        <translation>Concentrations Graphs</translation>
    </message>
    <message>
        <source>Uncertainty Curves</source>
        <translation>Uncertainty Curves</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::ViewResultsUncertaintyGraph</name>
    <message>
        <source>Optimal concentration (%1 cp/uL)
minimizing uncertainty (%2%)</source>
        <translation>Optimal concentration (%1 cp/uL)
minimizing uncertainty (%2%)</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::Visualization::ChamberWidgets::AbstractChamberVisualizationWidgetWithPixmap</name>
    <message>
        <source>Action denied: you are not allowed to change the exclusions of this experiment.</source>
        <translation>Action denied: you are not allowed to change the exclusions of this experiment.</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::Visualization::ChamberWidgets::ChamberWithAnnotationsWidget</name>
    <message>
        <source>Help for ChamberWithAnnotationsWidget</source>
        <translation>Help for ChamberWithAnnotationsWidget</translation>
    </message>
    <message>
        <source>Use left button mouse + drag to move in the image, and wheel scroll to zoom in/out.
To perform droplet exclusion : 
	Use right click to select a single droplet.
	Use CTRL + right click to create a polygon vertex, and simple right click to close the polygon.</source>
        <translation>Use left button mouse + drag to move in the image, and wheel scroll to zoom in/out.
To perform droplet exclusion : 
	Use right click to select a single droplet.
	Use CTRL + right click to create a polygon vertex, and simple right click to close the polygon.</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::Visualization::ChamberWidgets::ChamberWithPopulationWidget</name>
    <message>
        <source>Help for ChamberWithPopulationWidget</source>
        <translation>Help for ChamberWithPopulationWidget</translation>
    </message>
    <message>
        <source>Use left button mouse + drag to move in the image, and wheel scroll to zoom in/out.
You can perform droplet exclusion : 
	Use right click to select a single droplet.
</source>
        <translation>Use left button mouse + drag to move in the image, and wheel scroll to zoom in/out.
You can perform droplet exclusion : 
	Use right click to select a single droplet.
</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::Visualization::Dotplots::BasicDotplot1d</name>
    <message>
        <source>Cumulated droplet index</source>
        <translation>Cumulated droplet index</translation>
    </message>
    <message>
        <source>Shuffled</source>
        <translation>Shuffled</translation>
    </message>
    <message>
        <source>Spatial</source>
        <translation>Spatial</translation>
    </message>
    <message>
        <source>Help for Dotplot1d</source>
        <translation>Help for Dotplot1d</translation>
    </message>
    <message>
        <source>Move in the graph using left mouse button,
Zoom in the graph or the axis with the mouse wheel,
Reset the default view with double-click,
Set a new threshold with right mouse button and dragging the line. Click Apply to validate its value.</source>
        <translation>Move in the graph using left mouse button,
Zoom in the graph or the axis with the mouse wheel,
Reset the default view with double-click,
Set a new threshold with right mouse button and dragging the line. Click Apply to validate its value.</translation>
    </message>
    <message>
        <source>Chamber number</source>
        <translation>Chamber number</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::Visualization::Dotplots::CompensationDotplot2d</name>
    <message>
        <source>Help for CompensationDotplot2d</source>
        <translation>Help for CompensationDotplot2d</translation>
    </message>
    <message>
        <source>Dark gray plot shows the current state (compensated if a matrix is applied), 
Light gray plot shows the original uncompensated state during compensation edition.</source>
        <translation>Dark gray plot shows the current state (compensated if a matrix is applied), 
Light gray plot shows the original uncompensated state during compensation edition.</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::Visualization::Dotplots::ConcentrationPlotBar</name>
    <message>
        <source>Help for ConcentrationPlotBar</source>
        <translation>Help for ConcentrationPlotBar</translation>
    </message>
    <message>
        <source>Move in the graph using left mouse button,
Zoom in the graph or the axis with the mouse wheel,
Reset the default view with double-click within the plot.</source>
        <translation>Move in the graph using left mouse button,
Zoom in the graph or the axis with the mouse wheel,
Reset the default view with double-click within the plot.</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::Visualization::Dotplots::Dotplot2d</name>
    <message>
        <source>Density</source>
        <translation>Density</translation>
    </message>
    <message>
        <source>Permission denied to delete a Polygon.</source>
        <translation>Permission denied to delete a Polygon.</translation>
    </message>
    <message>
        <source>Help for Dotplot2d</source>
        <translation>Help for Dotplot2d</translation>
    </message>
    <message>
        <source>Move in the graph using left mouse button, 
Zoom in the graph or the axis with the mouse wheel,
Reset the default view with double-click,
Set a new threshold with right mouse button and dragging the line. Click Apply to validate its value.</source>
        <translation>Move in the graph using left mouse button, 
Zoom in the graph or the axis with the mouse wheel,
Reset the default view with double-click,
Set a new threshold with right mouse button and dragging the line. Click Apply to validate its value.</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::Visualization::Dotplots::Dotplot2dWithZones</name>
    <message>
        <source>Help for Dotplot2dWithZones</source>
        <translation>Help for Dotplot2dWithZones</translation>
    </message>
    <message>
        <source>Help Popup for Dotplot2dWithZones</source>
        <translation>Help Popup for Dotplot2dWithZones</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::Visualization::Dotplots::Dotplot3d</name>
    <message>
        <source>Help for Dotplot3d</source>
        <translation>Help for Dotplot3d</translation>
    </message>
    <message>
        <source>Help Popup for Dotplot3d</source>
        <translation>Help Popup for Dotplot3d</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::Visualization::Dotplots::HistogramPlot</name>
    <message>
        <source>Fluorescence</source>
        <translation>Fluorescence</translation>
    </message>
    <message>
        <source>Number of Droplets</source>
        <translation>Number of Droplets</translation>
    </message>
    <message>
        <source> (RFU)</source>
        <translation> (RFU)</translation>
    </message>
    <message>
        <source> (Linear)</source>
        <translation> (Linear)</translation>
    </message>
    <message>
        <source> (Log)</source>
        <translation> (Log)</translation>
    </message>
    <message>
        <source>Help for HistogramPlot</source>
        <translation>Help for HistogramPlot</translation>
    </message>
    <message>
        <source>Move in the graph using left mouse button,
Zoom in the graph or the axis with the mouse wheel,
Reset the default view with double-click,
Double-click on any axis to edit the bound values.</source>
        <translation>Move in the graph using left mouse button,
Zoom in the graph or the axis with the mouse wheel,
Reset the default view with double-click,
Double-click on any axis to edit the bound values.</translation>
    </message>
    <message>
        <source>Channel #%1</source>
        <translation>Channel #%1</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::Visualization::Dotplots::PlotSettingsWidget</name>
    <message>
        <source>Vertical Axis</source>
        <translation>Vertical Axis</translation>
    </message>
    <message>
        <source>Channel Source</source>
        <translation>Channel Source</translation>
    </message>
    <message>
        <source>Upper bound</source>
        <translation>Upper bound</translation>
    </message>
    <message>
        <source>Lower bound</source>
        <translation>Lower bound</translation>
    </message>
    <message>
        <source>Linear Scale</source>
        <translation>Linear Scale</translation>
    </message>
    <message>
        <source>Horizontal Axis</source>
        <translation>Horizontal Axis</translation>
    </message>
    <message>
        <source>Dot size</source>
        <translation>Dot size</translation>
    </message>
    <message>
        <source>Dot Transparency value</source>
        <translation>Dot Transparency value</translation>
    </message>
    <message>
        <source>Droplet Ordering</source>
        <translation>Droplet Ordering</translation>
    </message>
    <message>
        <source>Display heatmap</source>
        <translation>Display heatmap</translation>
    </message>
    <message>
        <source>Heatmap color scale</source>
        <translation>Heatmap color scale</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::Visualization::Dotplots::PolygonCreationEventFilter</name>
    <message>
        <source>Action denied</source>
        <translation>Action denied</translation>
    </message>
    <message>
        <source>Permission denied to create a new Polygon.</source>
        <translation>Permission denied to create a new Polygon.</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::Visualization::Dotplots::UDotPlot</name>
    <message>
        <source>Chamber Concentration (cp/uL - linear)</source>
        <translation>Chamber Concentration (cp/uL - linear)</translation>
    </message>
    <message>
        <source>Relative Uncertainty (CI 95%)</source>
        <translation>Relative Uncertainty (CI 95%)</translation>
    </message>
    <message>
        <source>Chamber Concentration (cp/uL - log)</source>
        <translation>Chamber Concentration (cp/uL - log)</translation>
    </message>
    <message>
        <source>Relative uncertainty (%1)</source>
        <translation>Relative uncertainty (%1)</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::Visualization::ImageSaving</name>
    <message>
        <source>Save graph as an image</source>
        <translation>Save graph as an image</translation>
    </message>
    <message>
        <source>Unable to write into </source>
        <translation>Unable to write into </translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::Visualization::MatrixWidget</name>
    <message>
        <source>NTC</source>
        <translation>NTC</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::Visualization::Rosace</name>
    <message>
        <source>Help for Rosace</source>
        <translation>Help for Rosace</translation>
    </message>
    <message>
        <source>Help Popup for Rosace</source>
        <translation>Help Popup for Rosace</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::WidgetWithChamberSelectionWithHeader</name>
    <message>
        <source>Standard Experiment Name</source>
        <translation>Standard Experiment Name</translation>
    </message>
    <message numerus="yes">
        <source>%n Chamber(s)</source>
        <translation>
            <numerusform>%n Chamber</numerusform>
            <numerusform>%n Chambers</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::ZoningPanels</name>
    <message>
        <source>You are not allowed to analyse this experiment.</source>
        <translation>You are not allowed to analyse this experiment.</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::ZoningWidget</name>
    <message>
        <source>Plots Navigation</source>
        <translation>Plots Navigation</translation>
    </message>
    <message>
        <source>Zoning strategy</source>
        <translation>Zoning strategy</translation>
    </message>
    <message>
        <source>PosNeg Thresholds</source>
        <translation>PosNeg Thresholds</translation>
    </message>
    <message>
        <source>Polygons</source>
        <translation>Polygons</translation>
    </message>
    <message>
        <source>Common</source>
        <translation>Common</translation>
    </message>
    <message>
        <source>Individual</source>
        <translation>Individual</translation>
    </message>
    <message>
        <source>Type:</source>
        <translation>Type:</translation>
    </message>
    <message>
        <source>Definition Scope:</source>
        <translation>Definition Scope:</translation>
    </message>
    <message>
        <source>Are you sure?</source>
        <translation>Are you sure?</translation>
    </message>
</context>
<context>
    <name>Korvan::LibLumetGui::PopUpWidget</name>
    <message>
        <source>Yes</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
</context>
<context>
    <name>PolygonCreationEventFilter</name>
    <message>
        <source>Permission denied to create a new Polygon.</source>
        <translation>Permission denied to create a new Polygon.</translation>
    </message>
    <message>
        <source>Action denied</source>
        <translation>Action denied</translation>
    </message>
</context>
<context>
    <name>PopUpWidget</name>
    <message>
        <source>Yes</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>3D dot plot</source>
        <translation>3D dot plot</translation>
    </message>
    <message>
        <source>Legend</source>
        <translation>Legend</translation>
    </message>
    <message>
        <source>Uncertainty curve (CI 95%)</source>
        <translation>Uncertainty curve (CI 95%)</translation>
    </message>
    <message>
        <source>Estimated chamber concentration</source>
        <translation>Estimated chamber concentration</translation>
    </message>
    <message>
        <source>Optimal concentration minimizing uncertainty</source>
        <translation>Optimal concentration minimizing uncertainty</translation>
    </message>
    <message>
        <source>Dynamic range limits</source>
        <translation>Dynamic range limits</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Premium Edition experimental files are not compatible with %1. Please use a %2 software with CFR 21 part 11 compliance.</source>
        <translation>Premium Edition experimental files are not compatible with %1. Please use a %2 software with CFR 21 part 11 compliance.</translation>
    </message>
    <message>
        <source>Unable to load this file extension with the application</source>
        <translation>Unable to load this file extension with the application</translation>
    </message>
    <message>
        <source>Unable to verify the experiment&apos;s integrity</source>
        <translation>Unable to verify the experiment&apos;s integrity</translation>
    </message>
    <message>
        <source>Scanning parameters not compatible.</source>
        <translation>Scanning parameters not compatible.</translation>
    </message>
    <message>
        <source>Experiment parameters not compatible.</source>
        <translation>Experiment parameters not compatible.</translation>
    </message>
    <message>
        <source>Image processing configuration not compatible.</source>
        <translation>Image processing configuration not compatible.</translation>
    </message>
    <message>
        <source>Compensations are not the same.</source>
        <translation>Compensations are not the same.</translation>
    </message>
    <message>
        <source>Chip types are not the same. Do you want to continue?</source>
        <translation>Chip types are not the same. Do you want to continue?</translation>
    </message>
    <message>
        <source>FILE</source>
        <translation>FILE</translation>
    </message>
    <message>
        <source>Save Image</source>
        <translation>Save Image</translation>
    </message>
    <message>
        <source>Save Vector Image</source>
        <translation>Save Vector Image</translation>
    </message>
    <message>
        <source>Copy Image</source>
        <translation>Copy Image</translation>
    </message>
    <message>
        <source>This file carries no audit trail: the regulated edition of %1 opens only files with electronic records.</source>
        <translation>This file carries no audit trail: the regulated edition of %1 opens only files with electronic records.</translation>
    </message>
</context>
<context>
    <name>SingleFileExporter</name>
    <message>
        <source>The focus value %1 cannot be stored in a template</source>
        <translation>The focus value %1 cannot be stored in a template</translation>
    </message>
    <message>
        <source>Unable to create a template file from an empty experiment</source>
        <translation>Unable to create a template file from an empty experiment</translation>
    </message>
</context>
<context>
    <name>SplashScreen</name>
    <message>
        <source>for the %1</source>
        <translation>for the %1</translation>
    </message>
</context>
</TS>
